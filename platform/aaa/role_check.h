// The role check: whether a user's roles permit a command. Roles come from the rules file
// (aaa_rules.h). A shell checks its own user early, to refuse with a good message; a process that
// receives a command checks the sender's credentials, and that check is the one that protects.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/aaa/role_attribute_table.h"
#include "platform/aaa/static_role.h"

// Whether the user `uid` may run the command `fq` (full form), by command authorization and roles.
// `scope` is the command's scope word; a receiver that does not know it passes 0, and then only
// "show" commands count as open to all. `touched` is what the command's arguments name; the
// interface and VLAN of its modes are taken from `fq`. A change of the rules file counts at once.
bool aaa_uid_may_run(uid_t uid, std::string_view fq, unsigned scope = 0,
                     const role_attribute_table_* touched = nullptr);

// Whether the user has a role without any restriction.
bool aaa_uid_is_admin(uid_t uid);

// The roles of this session. Without a call of qel_init_user_role_info they are those of the
// process's user.

// Reads the rules and takes the roles of `user` for the session. Returns their static roles.
unsigned qel_init_user_role_info(const char* user);
// Makes those static roles the process's, keeping the bits that say where the session stands.
void qel_set_user_session_permission(unsigned static_roles);
// Forgets the session's roles.
void cleanup_cli_role_list();

// Whether the session's user may write files.
bool role_user_has_write_perm();
// Whether the session's user has a role without any restriction.
bool role_user_is_admin();

// What may follow a help candidate: bits of cli_role_parse_info_t::follows.
namespace help_follows {
constexpr unsigned end = 0x1;   // the command may end after it
constexpr unsigned words = 0x2; // more words may follow it
constexpr unsigned any = end | words;
// None of them: the candidate ends the command itself, as "<CR>" and "|" do.
constexpr unsigned nothing = 0;
} // namespace help_follows

// A command, or a help candidate, to be checked. It only refers to the caller's texts.
struct cli_role_parse_info_t {
    std::string_view line; // the expanded command; for help the partial line as typed
    std::string_view fq;   // the command's fq; for help that of the mode
    std::string_view help_name;
    const role_attribute_table_* touched = nullptr;
    unsigned scope = 0; // the scope word of the command or candidate
    std::string_view target_mode;
    // The command prints a configuration, whatever its words say: it is then also refused to a
    // user who may not see the running configuration.
    bool shows_configuration = false;
    const char* error = "No error";       // why the last check refused; a static text
    unsigned follows = help_follows::any; // for a help candidate, as far as the caller knows
};

inline void init_cli_role_parse_info(cli_role_parse_info_t& info)
{
    info = {};
}

inline void set_cli_role_parse_info(cli_role_parse_info_t& info, std::string_view line,
                                    std::string_view fq, std::string_view help_name,
                                    const role_attribute_table_* touched, unsigned scope)
{
    info = {.line = line,
            .fq = fq,
            .help_name = help_name,
            .touched = touched,
            .scope = scope,
            .target_mode = {}};
}

// Says what may follow the help candidate (help_follows bits).
inline void set_cli_role_help_follows(cli_role_parse_info_t& info, unsigned follows)
{
    info.follows = follows;
}

// Says that the command prints a configuration.
inline void set_cli_role_shows_configuration(cli_role_parse_info_t& info)
{
    info.shows_configuration = true;
}

// Names the mode that the command enters.
inline void set_cli_role_chmode_info(cli_role_parse_info_t& info, std::string_view target_mode)
{
    info.target_mode = target_mode;
}

// 1 when the session's roles permit the command; else 0, with the reason in `info.error`.
int check_user_permission(cli_role_parse_info_t& info);

// Null when the session's roles permit "show running-config"; else why not, a static text. A
// command of every mode that prints a configuration asks this, and no other role check.
const char* check_configuration_permission();

// 1 when the candidate may lead to a permitted command, or while the process holds all the static
// roles of static_role::network_admin without its user having them; else 0. A candidate is hidden
// just when each command that it may lead to is refused.
int check_help_entry_permission(const cli_role_parse_info_t& info);
