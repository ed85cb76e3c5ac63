#pragma once

// What shells and components ask of the CLI server. Unless said otherwise the functions wait for
// the answer and give a result code.

#include "platform/runtime/msg_que.h"

class fixed_string_c;

/// The server's handlers.
namespace server_request {
constexpr char register_component[] = "_cli_register_component";
constexpr char component_ready[] = "_cli_component_ready";
constexpr char unregister_component[] = "_cli_unregister_component";
constexpr char find_component[] = "_cli_find_component";
constexpr char set_feature[] = "_cli_set_feature";
constexpr char change_token[] = "_cli_change_dynamic_token";
constexpr char set_range[] = "_cli_set_dynamic_range";
constexpr char set_keyword[] = "_cli_set_dynamic_keyword";
constexpr char db_handle_command[] = "_cli_db_handle_command";
constexpr char db_add_command[] = "_cli_db_add_command";
constexpr char db_del_command_line[] = "_cli_db_del_command_line";
constexpr char db_del_command_name[] = "_cli_db_del_command_name";
constexpr char db_dispatch_negate[] = "_cli_db_dispatch_negate_commands";
constexpr char get_running_config[] = "_cli_get_running_config";
constexpr char get_saved_config[] = "_cli_get_saved_config";
constexpr char get_lock_holder[] = "_cli_get_lock_holder";
constexpr char write_memory[] = "_cli_write_mem_cmd";
constexpr char erase_startup[] = "_cli_erase_startup_cmd";
constexpr char replace_startup[] = "_cli_replace_startup_cmd";
constexpr char commit_confirm[] = "_cli_commit_confirm_api";
constexpr char stop_commit_confirm[] = "_cli_stop_commit_confirm_api";
} // namespace server_request

namespace field {
constexpr std::string_view command_name = "_CLI_COMMAND_NAME_FIELD";
constexpr std::string_view key = "_CLI_KEY_FIELD";
constexpr std::string_view key_value = "_CLI_KEY_VALUE_FIELD";
constexpr std::string_view name = "_CLI_NAME_FIELD";
constexpr std::string_view value = "_CLI_VALUE_FIELD";
constexpr std::string_view upper = "_CLI_UPPER_FIELD";
constexpr std::string_view help = "_CLI_HELP_FIELD";
constexpr std::string_view session = "_CLI_SESSION_NAME_FIELD";
constexpr std::string_view action = "_CLI_ACTION_FIELD";
constexpr std::string_view options = "_CLI_OPTIONS_FIELD";
constexpr std::string_view count = "_CLI_COUNT_FIELD";
constexpr std::string_view filename = "_CLI_FILENAME_FIELD";
constexpr std::string_view session_command = "_CLI_SESSION_COMMAND_FIELD";
constexpr std::string_view session_tty = "_CLI_SESSION_TTY_FIELD";
} // namespace field

// The running configuration. `database` is the full name of the component that holds it: the
// server, or a shell that is editing a file.

/// Stores or removes an executed command; `crypt` when it has a password in clear. 1 on success.
int cli_db_handle_command_line(const char* database, const char* fq, const char* comment,
                               unsigned crypt);
int cli_db_del_command_line(const char* database, const char* fq);
/// Removes the commands of a name below a parent; `key` and `key_value` may be null.
int cli_db_del_command_name(const char* database, const char* parent_fq, const char* name,
                            const char* key, const char* key_value);
/// Undoes, in their components, the recorded commands that the command `fq`, found in `mode`, does
/// away with. With `whole_mode` that is all below its record; without, what the mode that it
/// switches to lacks. Gives their number, or a negative code.
int cli_db_dispatch_negate_commands(const char* database, const char* fq, const char* mode,
                                    int whole_mode);

/// Gets the listing, or with `as_dump` the dump, of the running configuration; of all of it when
/// `fq` is null, else of that record.
int cli_get_running_config(std::string& text, const char* fq = nullptr, bool as_dump = false);
/// The same into a file of the switch, which only this user can read.
int cli_get_running_config(const char* path, const char* fq, bool as_dump);

/// Gets saved configuration `number` (0 is the start-up configuration), which its owner alone
/// may read, for a user whose role may see the running configuration.
int cli_get_saved_config(unsigned number, std::string& text);
/// The same into a file of the switch, which only this user can read.
int cli_get_saved_config(unsigned number, const char* path);

/// Asks who holds the lock of one of the owner's files, which no other user can open: the two texts
/// as cli_lock_config_file gives them, both empty when nobody does.
int cli_get_owners_lock_holder(const char* file, fixed_string_c& holder, fixed_string_c& since);

// What a component registers at run time. All of it outlasts a restart of the server.

int cli_set_feature(const char* name, bool present);
int cli_set_dynamic_keyword(const char* name, bool available);
/// The bounds are two numbers of one type.
int cli_set_dynamic_range(const char* name, tlv_c lower, tlv_c upper);

enum class token_action : int32_t { add_item, del_item, commit, abort, del_token };

struct token_change_t {
    token_action action;
    const char* token;
    const char* keyword = "";
    const char* help = "";
    const char* session = ""; ///< stages the item for one configuration session
    bool case_sensitive = false;
};
int cli_change_dynamic_token(const token_change_t& change);
