// Command authorization before a line runs, and its accounting record afterwards, which
// accounting_log_command writes.
#pragma once

#include "cli_private/common/session_seam.h"
#include "platform/aaa/authorization.h"

#include <cstdint>
#include <string>
#include <vector>

class command_token_data_c;
class mode_stack_c;
class parse_context_c;
class tlv_c;
class tlv_ptrs_c;
struct failed_ranges_;

/// Asks AAA whether the user may run a line, whose password and hidden arguments the caller has
/// masked. 0 allows it, and `use_cli_roles` says whether the local roles must agree; -1 denies it,
/// with a message.
int qel_cmd_authorize(const char* line, author_type_ type);

/// Null when the user may see the configuration, as "show running-config" shows it: where AAA
/// authorizes exec commands, it decides, or leaves that to the local roles; elsewhere they do.
/// Else why not, a static text. Keeps `use_cli_roles` as it was.
const char* qel_configuration_refusal();
/// The same for reading a file of the host, when it is one that keeps a configuration.
const char* qel_file_read_refusal(const std::string& host_path);

/// What the next accounting record is made from. Nothing here is owned: the line handler sets it
/// and puts the earlier value back before the line's objects go away.
struct accounting_info_t {
    parse_context_c* context = nullptr;
    mode_stack_c* mode_stack = nullptr;
    const command_token_data_c* command = nullptr;
    const char* line = "";
};

extern accounting_info_t g_accounting_info;

void accounting_log_set_info(parse_context_c* context, mode_stack_c* mode_stack,
                             const command_token_data_c* command, const char* line);

/// Appends the commands that lead to the command's mode, then the command itself, all in log form.
/// CLI_ERROR when a range argument lost all its members.
int accounting_log_get_fq_cmd(std::string& out);
/// Appends one command in log form, without the members of `ranges`.
int accounting_log_append_fq_cmd(tlv_ptrs_c& args, std::string& out, const failed_ranges_* ranges,
                                 int count);
/// Takes the failed members out of a range argument; CLI_ERROR when none would remain.
int accounting_log_update_arg(tlv_c* arg, const failed_ranges_* ranges);

extern "C" {
using config_cmd_done_handler_t = void (*)(const char* record);
extern config_cmd_done_handler_t config_cmd_done_handler;
/// Installs the receiver of accounting records; null removes it.
void set_config_cmd_done_handler(config_cmd_done_handler_t handler);
}

/// The interfaces whose return to their defaults failed or succeeded: at most 256 each, no repeats.
extern std::vector<uint32_t> g_dyn_failed_if_list;
extern std::vector<uint32_t> g_dyn_success_if_list;
int add_to_failed_interface_list(uint32_t ifindex);
int add_to_success_interface_list(uint32_t ifindex);
