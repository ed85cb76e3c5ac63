// The rules file: roles, users and command authorization. One statement a line; "#" as the first
// character begins a comment; a PATTERN is described in command_pattern.h.
//
//   role NAME [like network-admin | like network-operator]
//       permit PATTERN              the first rule that applies decides; when none does, the
//       deny PATTERN                role that it is like; without one the command is denied
//       vlans 10-20,30              the only VLANs that its commands may name
//       vsans 1-5
//       vrfs red blue
//       interfaces ethernet1/1-4 ethernet2/1
//       write-files                 may redirect output into files
//   user NAME ROLE... [privilege LEVEL]      NAME "*" is every user without a line of their own;
//                                            LEVEL is the highest that its sessions begin at or
//                                            enable (without it, 15 to begin at, 1 to enable
//                                            unless a role is like network-admin)
//   authorization {exec | config | fallback}...   switches command authorization on
//   authorize NAME {permit | deny} PATTERN        decides in place of the user's roles
//
// A command that prints a configuration, whatever its words (show startup-config, show here, a
// difference of two configurations), is refused as well to a user whom no role permits "show
// running-config"; so are copying a configuration elsewhere than into the running or the start-up
// one, and reading a file that keeps one (run-script, monitor start); applying one (configure
// memory, rollback, commit) neither echoes nor quotes its lines. Where authorization decides
// exec commands, it is asked about "show running-config" for each of these as well.
//
// Without a line the root's owner is a network-admin and anyone else a network-operator. A file
// with a fault grants nothing: the owner stays an administrator, to mend it, and nobody else has
// a role.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/aaa/command_pattern.h"
#include "platform/aaa/role_attribute_table.h"

constexpr char AAA_RULES_FILE[] = "/orva/etc/aaa.rules";

struct aaa_command_rule_t {
    bool permit;
    command_pattern_c pattern;
};

// A list that is absent restricts nothing.
struct aaa_role_t {
    unsigned static_roles = 0; // of the built-in role that it is like
    std::vector<aaa_command_rule_t> rules;
    std::optional<role_id_set_c> vlans;
    std::optional<role_id_set_c> vsans;
    std::optional<role_id_set_c> interfaces; // ifindexes
    std::optional<std::vector<std::string>> vrfs;
    bool write_files = false;

    bool has_lists() const { return vlans || vsans || interfaces || vrfs; }
    bool is_admin() const;
};

struct aaa_user_t {
    std::vector<std::shared_ptr<const aaa_role_t>> roles;
    int privilege = 1;
    bool privilege_stated = false; // by the user's line, which a session then begins at

    bool is_admin() const;
};

struct aaa_authorization_rule_t {
    std::string user;
    aaa_command_rule_t rule;
};

struct aaa_rules_t {
    std::map<std::string, aaa_user_t, std::less<>> users; // always holds the owner and "*"
    std::vector<aaa_authorization_rule_t> authorization_rules;
    bool authorize_exec = false;
    bool authorize_config = false;
    bool fallback = false;
    std::string fault; // empty for a sound file

    const aaa_user_t& user(std::string_view name) const;
    // For a shell, which may call its user by a name of its own: that name's line when there is
    // one, else what the process's user has.
    const aaa_user_t& session_user(std::string_view name) const;
};

// Add the members of a list such as "10-20,30" or "ethernet1/1-4,loopback0"; false for a bad one.
bool aaa_read_ids(std::span<const std::string> words, std::optional<role_id_set_c>& ids);
bool aaa_read_interfaces(std::span<const std::string> words,
                         std::optional<role_id_set_c>& ifindexes);

aaa_rules_t aaa_parse_rules(std::string_view text, const std::string& owner);

// The rules in force. The file is read again when it has changed; finding out costs one stat.
std::shared_ptr<const aaa_rules_t> aaa_current_rules();
