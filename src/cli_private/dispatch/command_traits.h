// Questions that the dispatcher asks of a command's definition and of a result.
#pragma once

#include <string_view>

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/mode.h"
#include "cli_private/modes/mode_names.h"
#include "platform/values/result_codes.h"

/// Whether the command prints a configuration: the running, start-up or candidate one, a saved one
/// or a difference of them. Its handler says so where it is written, whatever words lead to it.
inline bool prints_configuration(const command_token_data_c& command)
{
    return command.handler_kind == handler_kind_t::show_run || command.prints_configuration;
}

inline bool is_config_command(const command_token_data_c& command)
{
    return command.mode && command.mode->is_config();
}

inline bool is_interface_command(const command_token_data_c& command)
{
    return command.mode && command.mode->is_interface();
}

inline bool is_global_command(const command_token_data_c& command)
{
    return command.mode_name == mode_path::global;
}

/// The index of the component whose definitions hold the command; 0 for none.
inline int component_index_of(const command_token_data_c& command)
{
    return static_cast<int>(static_cast<unsigned>(command.command_index) >> 16);
}

inline bool is_exec_mode(std::string_view mode)
{
    return mode == mode_path::exec || mode == "/exec/";
}

inline bool leaves_mode(const command_token_data_c& command)
{
    return command.chmode_mode == mode_path::pop;
}

inline bool enters_configuration(const command_token_data_c& command)
{
    return command.chmode_mode == mode_path::configure;
}

inline bool runs_library_function(const command_token_data_c& command)
{
    return command.handler_kind == handler_kind_t::function ||
           command.handler_kind == handler_kind_t::show_run;
}

/// The mode on the stack that knew the command. The definition may name a command set instead.
inline const char* found_mode(const parse_context_c& context, const command_token_data_c& command)
{
    return context.mode_name ? context.mode_name : command.mode_name.c_str();
}

inline bool is_success(int result)
{
    return result == CLI_OK || result == CLI_OK_SOME_FAILED;
}
