// Static roles: one word of bits that says what the session is and where it stands. Every command
// carries a word of the same bits (its scope word), saying for whom and where it is available.
#pragma once

#include <cstddef>

namespace static_role {

// Device contexts.
constexpr unsigned global = 0x1;
constexpr unsigned local = 0x2;
constexpr unsigned default_kvu = 0x4;
constexpr unsigned scope_bits = 0xf;

// Who may run the command.
constexpr unsigned admin = 0x10;
constexpr unsigned all = 0x20;
constexpr unsigned admin_only = 0x40;
constexpr unsigned user_bits = 0xf0;
constexpr unsigned obr_permit = 0x100;
constexpr unsigned obr_deny = 0x200;
constexpr unsigned permission_bits = 0xff0;

// The supervisor's state.
constexpr unsigned active = 0x4000;
constexpr unsigned standby = 0x8000;
constexpr unsigned redundancy_bits = active | standby;

constexpr unsigned port_profile = 0x10000;
constexpr unsigned merged_in = 0x20000;

// The kind of configuration mode.
constexpr unsigned config_terminal = 0x100000;
constexpr unsigned config_session = 0x200000;
constexpr unsigned config_profile = 0x400000;
constexpr unsigned config_bits = 0xf00000;

// The two built-in roles.
constexpr unsigned network_admin = 0x2ff;
constexpr unsigned network_operator = 0x2f;

} // namespace static_role

// Values of the supervisor state.
constexpr int SUP_STATE_ACTIVE = 1;
constexpr int SUP_STATE_STANDBY = 2;

// The static roles of this process; also what legacy handlers get as the user's permissions.
extern unsigned cli_user_static_role;
// Non-zero: commands and help are checked against roles. Off until a shell switches it on.
extern int g_cli_role_security_mode;
// Non-zero: the next command skips the local role check.
extern int g_cli_role_master_key_mode;
// Non-zero: verify-only mode lists which lines the user's roles deny.
extern int g_cli_role_bypass_global;

inline void cli_user_static_role_add(unsigned bits)
{
    cli_user_static_role |= bits;
}

inline void cli_user_static_role_rem(unsigned bits)
{
    cli_user_static_role &= ~bits;
}

// Sets `standby` for SUP_STATE_STANDBY and `active` for any other state.
inline void cli_user_static_role_redundancy(int sup_state)
{
    cli_user_static_role_rem(static_role::redundancy_bits);
    cli_user_static_role_add(sup_state == SUP_STATE_STANDBY ? static_role::standby
                                                            : static_role::active);
}

// Whether a named configuration session is being edited.
inline bool cli_permission_config_session()
{
    return (cli_user_static_role & static_role::config_session) != 0;
}

// Whether a port profile is being configured.
inline bool cli_permission_config_wpx()
{
    return (cli_user_static_role & static_role::port_profile) != 0;
}

// 1 when a command with this scope word is available where the session stands (supervisor state,
// kind of configuration mode, port profile), whoever the user is; a word of 0 always is. Otherwise
// 0, with the reason in `reason` when that is given.
int check_state_dep_static_role(unsigned scope, char* reason = nullptr, size_t reason_size = 0);
