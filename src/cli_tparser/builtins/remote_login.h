// telnet and ssh from the switch to other machines.
#pragma once

#include "cli_tparser/process/program_arguments.h"
#include "platform/runtime/cmd_tokens.h"

#include <optional>

/// 1 when the platform's outbound policy permits the connection. `address` is the bytes of an
/// address of `family`, which is AF_INET or AF_INET6.
int clic_remote_access_allowed(const uint8_t* address, int family, int port);

/// The port that ssh connects to when these words follow the host; nothing when they hold an option
/// that makes it run, load or write something on this machine.
std::optional<int> clic_ssh_port(const clic_argv_t& words);

/// The user's named connections, or a hint when there is none. Valid until the next call.
const cmd_enum_entry_t* clic_ssh_name_list(const char* user);

extern "C" {
/// The token `userdef LABEL HELP ssh_name cli_tparser`.
cmd_userdef_help_s* cli_tparser_ssh_name_help(void* handle, const char* word);
cmd_userdef_match_s* cli_tparser_ssh_name_match(void* handle, const char* word, bool last_word);
}
