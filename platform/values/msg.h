#pragma once

#include "platform/values/tlv.h"

/// The labels of the fields that travel beside a command's arguments.
namespace field {
constexpr std::string_view batched_message = "_CLI_BATCHED_MESSAGE_FIELD";
constexpr std::string_view command = "_CLI_COMMAND_FIELD";
constexpr std::string_view command_crypt = "_CLI_COMMAND_CRYPT_FIELD";
constexpr std::string_view command_data = "_CLI_COMMAND_CMD_DATA_FIELD";
constexpr std::string_view command_line = "_CLI_COMMAND_LINE_FIELD";
constexpr std::string_view comment = "_CLI_COMMENT_FIELD";
constexpr std::string_view component = "_CLI_COMPONENT_FIELD";
constexpr std::string_view component_index = "_CLI_COMPONENT_INDEX_FIELD";
constexpr std::string_view error_string = "_CLI_ERROR_STRING_FIELD";
constexpr std::string_view filter_name = "_CLI_FILTER_NAME_FIELD";
constexpr std::string_view fq_command = "_CLI_FQ_COMMAND_FIELD";
constexpr std::string_view fq_parent = "_CLI_FQ_PARENT_FIELD";
constexpr std::string_view get_next = "_CLI_GETNEXT_FIELD";
constexpr std::string_view is_rollback = "_CLI_IS_ROLLBACK";
constexpr std::string_view is_transient = "_CLI_IS_TRANSIENT_FIELD";
constexpr std::string_view mode = "_CLI_MODE_FIELD";
constexpr std::string_view mode_session_data = "_CLI_MODE_SESSION_DATA_FIELD";
constexpr std::string_view mode_tag = "cli_mode_tag";
constexpr std::string_view original_command = "_CLI_ORIGINAL_COMMAND_FIELD";
constexpr std::string_view original_sender_sap = "_CLI_ORIG_SENDER_SAP_FIELD";
constexpr std::string_view reason = "_CLI_REASON_FIELD";
constexpr std::string_view result = "_CLI_RETURN_FIELD";
constexpr std::string_view sender_sap = "_CLI_SENDER_SAP_FIELD";
constexpr std::string_view session_id = "_CLI_SESSION_SESSION_ID_FIELD";
constexpr std::string_view session_privilege = "_CLI_SESSION_PRIVILEGE_FIELD";
constexpr std::string_view session_username = "_CLI_SESSION_USERNAME_FIELD";
constexpr std::string_view tag = "_CLI_TAG_FIELD";
constexpr std::string_view tty_name = "_CLI_TTY_NAME_FIELD";
} // namespace field

/// Why a component gets a command.
enum cli_reason_t : int {
    CLI_REASON_VERIFY = 1,
    CLI_REASON_EXECUTE = 2,
    CLI_REASON_NOTIFY = 4,
    CLI_REASON_EDIT = 16,
};

/// A message to or from a component: labelled fields or, in raw form, a ready image of them.
class msg_c : public tlv_ptrs_c {
public:
    static constexpr int DEFAULT_TIMEOUT = 15;

    /// Seconds to wait for the reply; each piece of output starts the wait anew.
    int timeout() const { return m_timeout; }
    void set_timeout(int seconds) { m_timeout = seconds; }

    bool get(std::string_view label, const char** text) const { return get_string(label, text); }
    bool get(std::string_view label, int32_t* number) const { return get_integer(label, number); }

    /// Appends copies of a command's parsed arguments.
    int set_cmd_args(const tlv_ptrs_c& arguments) { return add(arguments); }

    /// The raw form, in which a batch and its acknowledgement travel.
    bool is_raw() const { return m_payload.has_value(); }
    std::string_view payload() const { return m_payload ? *m_payload : std::string_view(); }
    void set_payload(std::string image) { m_payload = std::move(image); }

    /// Drops the fields and the payload.
    void reset()
    {
        clear();
        m_payload.reset();
    }

private:
    int m_timeout = DEFAULT_TIMEOUT;
    std::optional<std::string> m_payload;
};
