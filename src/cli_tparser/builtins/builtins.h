// The client's own commands. Each file of this folder keeps the table of its handlers, and gives it
// out through one of the functions at the end; builtin_registry.cpp lists those.
//
// A handler reads its arguments by label and prints with cli_cmd_printf or to standard output. It
// returns CLI_OK, or CLI_ERROR once it has said why.
#pragma once

#include "cli_tparser/session/clic.h"
#include "platform/runtime/component.h"

#include <span>

/// The handler's output goes through the line's pipes and the pager, so it cannot ask questions.
constexpr unsigned BUILTIN_FILTERED = 0x1;
/// The handler gets a null context in place of the session.
constexpr unsigned BUILTIN_NO_SESSION = 0x2;
/// The handler prints a configuration, so it is refused to those who may not see one
/// (common/configuration_printers.h).
constexpr unsigned BUILTIN_PRINTS_CONFIGURATION = 0x4;

struct builtin_t {
    const char* name;      ///< as definitions of the component "clic" name their command
    cli_handler_t handler; ///< null for a name that is only BUILTIN_FILTERED
    unsigned flags = 0;
};
using builtin_table_t = std::span<const builtin_t>;

/// Notes that a handler was called without its session, and gives CLI_ERROR.
int builtin_without_session(const _cli_data_t* data);

/// The table entry for a handler that needs the session: `{"clic_end", with_session<clic_end>}`.
template <int (*Handler)(_cli_data_t*, clic_c&)>
int with_session(_cli_data_t* data, void* context)
{
    return context ? Handler(data, *static_cast<clic_c*>(context)) : builtin_without_session(data);
}

/// Between these two, standard output leads into the line's pipes and the pager. They run around
/// the BUILTIN_FILTERED handlers; others may call them around a part of their output. They nest,
/// and the second must not follow a failure of the first.
int clic_pre_command_hook(_cli_data_t* data, void* session);
int clic_post_command_hook(_cli_data_t* data, void* session);

/// Switches that the debug command knows as "clic_debug_monitor" and "clic_debug_commit".
extern int cli_debug_monitor;
extern int cli_debug_commit;

/// Called when all commands are registered; a place for a test build's own.
void clic_register_test();

builtin_table_t candidate_builtins();
builtin_table_t config_show_builtins();
builtin_table_t alias_builtins();
builtin_table_t debug_builtins();
builtin_table_t grammar_builtins();
builtin_table_t message_builtins();
builtin_table_t terminal_builtins();
builtin_table_t tool_builtins();
builtin_table_t mode_builtins();
builtin_table_t privilege_builtins();
builtin_table_t range_builtins();
builtin_table_t launcher_builtins();
builtin_table_t remote_login_builtins();
builtin_table_t ssh_name_builtins();
builtin_table_t transfer_builtins();
builtin_table_t restart_builtins();
builtin_table_t rollback_builtins();
builtin_table_t saving_builtins();
builtin_table_t session_request_builtins();
builtin_table_t where_builtins();
