#pragma once

// From a fully qualified command to its definition, its message and its receivers. The server does
// this for the commands that it sends itself, and for those of senders whom it does not trust.

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/list_members.h"
#include "platform/values/msg.h"

/// A command parsed in the modes that its fq leads through.
struct parsed_command_t {
    std::string fq;
    std::string parent;
    std::string line;
    std::string mode;
    command_token_data_c* definition = nullptr;
    tlv_ptrs_c mode_args; ///< of the commands that entered its modes, labelled "MODE:LABEL"
    tlv_ptrs_c args;
    role_attribute_table_ touched;

    /// Replaces the arguments in `msg`, and the fields that say which command it is, by its own.
    void fill(msg_c& msg) const;
};

/// One registered instance of a component.
struct receiver_t {
    std::string name;
    std::string tag;
    std::string full_name;
    zeq_sap_t sap;
};

class command_parser_c {
public:
    explicit command_parser_c(clis_c& state) : m_state(state) {}

    /// False when it is no command. `mode`, when given, is where the last element is known to be.
    bool parse(std::string_view fq, parsed_command_t& command, const char* mode = nullptr);
    /// Only the definition, of a line in a known mode.
    command_token_data_c* definition_of(const char* mode, const char* line);

    /// The mode of an interface as it is now, or as it would be in another layer; may be null.
    const char* interface_mode(const std::string& name, std::optional<uint8_t> layer = {}) const;

    /// The command once for each member of the interface or VLAN list that its outermost mode, or
    /// the command itself, enters. Empty when there is no such list.
    std::vector<std::string> members_of(std::string_view fq);

    /// The instances that are to get a command whose message is `msg`.
    std::vector<receiver_t> receivers_of(const command_token_data_c& definition, const msg_c& msg);

private:
    /// Where a parent fq leads.
    struct place_t {
        std::string fq;
        std::string mode;
        std::string interface; ///< when its mode is that interface's own
        tlv_ptrs_c args;
    };

    bool enter(std::string_view parent);
    bool parse_line(const char* mode, const char* line);

    clis_c& m_state;
    parse_context_c m_context{&m_state};
    command_token_data_c* m_found = nullptr;
    /// The latest, since the lines of one mode come in runs.
    std::optional<place_t> m_place;
};

/// The full form of an fq that may be only a configuration part.
std::string full_fq(std::string_view fq);
