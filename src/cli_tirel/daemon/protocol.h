// What sessions and the shell daemon say to each other. Numbers are in the machine's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Requests.
enum : uint32_t {
    QELD_GET_INTERFACE_TABLE = 905,
    QELD_GET_CONFIGURATION = 916, // answered with a qel_cfg_info_t
    QELD_GET_INTEGER_SUBTYPES = 948,
    QELD_STORE = 7672,
    QELD_FETCH = 7673,
    QELD_CHECK_EVENT_POLICY = 7686,
};

// The notifications that sessions obey, and the one they raise.
enum : uint32_t {
    INTERFACE_TABLE_UPDATE = 909,
    ZEQ_OPC_QEL_UNDEBUG_ALL = 922,
    QEL_STATE_CHANGE_UPDATE = 918,
    CLOCK_SET_TIMEZONE_NOTIF = 3102,   // a terminated text
    ACTIVE_CONFIG_EQUALS_SAVED = 7886, // qeld_fast_copy_state_t
    ALIAS_UPDATE = 7674,               // a session update
    PLUG_IN_STUB_RESOLVED = 8751,      // qeld_plugin_notice_t and a plug-in record
    ZEQ_OPC_SYSMGR_ALL_SCOPES_STARTED = 1398,
    AAA_QEL_AUTHOR_NOTIFY = 8414,          // aaa_author_config_t
    ZEQ_OPC_FMGR_USER_DISCONNECT = 270345, // a session number
    ZEQ_OPC_QEL_ABS_TIMEOUT = 7698,        // minutes
    ZEQ_OPC_QEL_LOGOUT_WARNING = 7699,     // seconds of lead
    ZEQ_OPC_DRIVER_RESET = 1120,
    ZEQ_OPC_MMODE_CHANGED_NORMAL_MODE = 303106,
    ZEQ_OPC_MMODE_CHANGED_MAINTENANCE_MODE = 303107,

    ZEQ_OPC_QEL_CFG_CMD_DONE = 943, // qeld_config_done_t
};

// In the order in which a session subscribes to them.
constexpr uint32_t qeld_notifications[] = {
    INTERFACE_TABLE_UPDATE,
    ZEQ_OPC_QEL_UNDEBUG_ALL,
    QEL_STATE_CHANGE_UPDATE,
    CLOCK_SET_TIMEZONE_NOTIF,
    ACTIVE_CONFIG_EQUALS_SAVED,
    ALIAS_UPDATE,
    PLUG_IN_STUB_RESOLVED,
    ZEQ_OPC_SYSMGR_ALL_SCOPES_STARTED,
    AAA_QEL_AUTHOR_NOTIFY,
    ZEQ_OPC_FMGR_USER_DISCONNECT,
    ZEQ_OPC_QEL_ABS_TIMEOUT,
    ZEQ_OPC_QEL_LOGOUT_WARNING,
    ZEQ_OPC_DRIVER_RESET,
    ZEQ_OPC_MMODE_CHANGED_NORMAL_MODE,
    ZEQ_OPC_MMODE_CHANGED_MAINTENANCE_MODE,
};

// What a store or fetch request is about.
enum class qeld_item_t : uint32_t {
    store_alias = 1,
    fetch_aliases = 2,
    store_variable = 3,
    fetch_variables = 4,
    store_privilege = 5,
    fetch_privilege = 6,
    store_setting = 7,
    raise_event = 9, // an opcode, then the notification's payload
};

// Begins every store and fetch request.
struct qeld_request_header_t {
    qeld_item_t item;
    uint32_t length; // of what follows
};

// Changes to one alias or variable: the body of a store request and of a session update.
struct qeld_alias_change_t {
    uint32_t count; // 1
    uint32_t remove;
    char name[32];
    char text[1040];
};

struct qeld_variable_change_t {
    uint32_t count; // 1
    uint32_t remove;
    char name[32];
    char text[256];
    char reserved[224];
};
static_assert(sizeof(qeld_request_header_t) + sizeof(qeld_variable_change_t) == 528);

struct qeld_privilege_change_t {
    uint32_t disable;
};

enum class qeld_setting_t : uint32_t {
    hostname,
    syslog_level,
    sup_state,
    user_mode,
    console_timeout,
    vty_timeout,
    max_concurrent_sessions,
    abs_timeout,
    logout_warning,
    log_all,
};

struct qeld_setting_change_t {
    qeld_setting_t setting;
    int32_t number;
    char text[64];
};

// A fetched list comes in replies of this header and `count` entries.
struct qeld_list_header_t {
    uint32_t count;
    uint32_t more; // another reply follows
};

struct qeld_alias_entry_t {
    char name[32];
    char text[1040];
};
static_assert(sizeof(qeld_alias_entry_t) == 1072);

struct qeld_variable_entry_t {
    char name[32];
    char text[480];
};
static_assert(sizeof(qeld_variable_entry_t) == 512);

// The reply to QELD_GET_INTEGER_SUBTYPES: a qeld_list_header_t and these.
struct qeld_integer_subtype_t {
    uint32_t type; // QEL_ARG_*
    char name[28];
};

// A session update is this header and the change of its kind.
enum class qeld_update_t : uint32_t { alias = 1, variable = 2, context_gone = 3, privilege = 4 };

struct qeld_update_header_t {
    qeld_update_t kind;
    uint32_t length;
};

struct qeld_fast_copy_state_t {
    uint8_t reserved[4];
    uint8_t enabled;
};

struct qeld_plugin_notice_t {
    uint32_t reserved[2];
    int32_t id;
    uint32_t padding;
};

enum class terminal_kind_t : uint32_t { other = 2, console = 3, pseudo = 4, none = 6 };

struct qeld_config_done_t {
    terminal_kind_t terminal;
    uint32_t source = 1;
    uint32_t destination = 1;
    uint32_t reserved[7] = {};
};
static_assert(sizeof(qeld_config_done_t) == 40);

struct qeld_policy_request_t {
    uint32_t pid;
    uint32_t reserved;
    char command[512]; // fully qualified
};
static_assert(sizeof(qeld_policy_request_t) == 520);

struct qeld_policy_reply_t {
    uint32_t status;
    uint32_t blocked;
};

// Takes a record off the front of received bytes; nothing when they are too few.
template <typename Record>
std::optional<Record> qeld_take(std::string_view& bytes)
{
    if (bytes.size() < sizeof(Record))
        return std::nullopt;
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    bytes.remove_prefix(sizeof record);
    return record;
}

// Whether a received text field ends within its size.
template <size_t Size>
bool qeld_is_terminated(const char (&field)[Size])
{
    return std::memchr(field, '\0', Size) != nullptr;
}
