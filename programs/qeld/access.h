// Who may ask the daemon for a change, and which commands the event policy blocks.
#pragma once

#include <string_view>

#include <sys/types.h>

// Whether the user could have typed the command in exec or in configuration mode.
bool may_run_exec_command(uid_t user, std::string_view command);
bool may_run_config_command(uid_t user, std::string_view command);

// Each line of /orva/etc/event-policy holds the first words of commands to block; "#" starts a
// comment line. `fq` is a fully qualified command.
bool is_blocked_by_event_policy(std::string_view fq);
