// Commands that travel as a legacy parameter block: its validation, and the access-point road.
#pragma once

#include <cstdint>
#include <string>

class command_token_data_c;
class tlv_ptrs_c;
struct cmd_destination_t;
struct cmd_mode_data_t;
struct cmd_txh_t;
struct interface_table_entry_;
struct param_info_cpp_;

extern "C" {
/// The show function of the library command that is running and its library; "" otherwise.
extern const char* g_cmd_showfunc_name;
extern const char* g_cmd_showfunclib_name;
}

/// A function of the module `library`, which then stays open, or with "" of the process. Null when
/// there is none; for a module that is said.
void* find_named_function(const std::string& function, const std::string& library);

/// The function of a "dynamic-sap" handler: chooses where the command in `handle` goes.
using cli_destination_function_t = void (*)(cmd_destination_t* destination, void* handle);

/// Sends a command to its access point: in `slot`, or with 0 in every slot when the command has a
/// slot token. `leaving_mode` tells the handler that the mode which the command entered is being
/// left. Returns CLI_OK, the code for some failed members, or CLI_ERROR.
int send_tirel_command(tlv_ptrs_c& args, const char* line, command_token_data_c& command, int slot,
                       cmd_mode_data_t* mode_data, bool leaving_mode);

/// The transaction handle of a command, or null.
cmd_txh_t* args_to_txh(tlv_ptrs_c& args, const char* line, command_token_data_c& command,
                       bool leaving_mode);
void args_to_txh_cleanup(cmd_txh_t* handle);

/// The slot that the command's slot token names, counted from 1; 0 for none.
int cli_get_slot_nb(tlv_ptrs_c& args, command_token_data_c& command);

/// Asks the command's confirmation question, if it has one for this form. 1 to go ahead.
int cli_can_I(tlv_ptrs_c& args, command_token_data_c& command);

/// A command's validation function. Above 0 allows the command, -1 and -2 allow it if its
/// interfaces exist, and anything else refuses it, perhaps with a text from malloc.
using cli_validate_function_t = int (*)(param_info_cpp_* block, int sap, const char* handler,
                                        int command_id, const char* command_name,
                                        const char* argument, char** error_text);

/// Whether the command may run with these arguments; says why not.
bool perform_runtime_cmd_arg_check(param_info_cpp_* block, command_token_data_c& command,
                                   tlv_ptrs_c& args);
/// The same, for a caller that has no parameter block. True for a command without a check.
bool check_command_arguments(tlv_ptrs_c& args, command_token_data_c& command, const char* line,
                             const char* mode);
/// The result of the validation function; 1 when there is none or it cannot be reached.
int dl_runtime_cmd_arg_check(param_info_cpp_* block, command_token_data_c& command,
                             char** error_text);
/// 0 when every interface that must exist on that condition does; else says which, and gives -1.
int verify_cond_must_exist_interfaces(tlv_ptrs_c& args, int no_form);
interface_table_entry_* find_ite(uint64_t mask);

/// Tells the handler of `command` (may be null) that the mode it entered is being left, and does
/// what is due on leaving configuration mode. Returns 0.
int tirel_submode_exit_notify(command_token_data_c* command, tlv_ptrs_c& args, const char* text,
                              const char* mode, uint32_t mode_data);
