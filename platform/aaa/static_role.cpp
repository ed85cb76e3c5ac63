#include "platform/aaa/static_role.h"

#include <cstdio>

unsigned cli_user_static_role = 0;
int g_cli_role_security_mode = 0;
int g_cli_role_master_key_mode = 0;
int g_cli_role_bypass_global = 0;

namespace {

const char* why_unavailable(unsigned scope)
{
    const unsigned supervisor = cli_user_static_role & static_role::redundancy_bits;
    if (supervisor && !(scope & supervisor))
        return "Command not available in this supervisor state";

    // Only configuration commands carry a kind of configuration mode.
    if (!(scope & static_role::config_bits))
        return nullptr;
    const unsigned kind = cli_user_static_role & static_role::config_bits;
    if (kind && !(scope & kind))
        return "Command not available in this kind of configuration mode";
    if (cli_permission_config_wpx() && !(scope & static_role::port_profile))
        return "Command not available in a port profile";
    return nullptr;
}

} // namespace

int check_state_dep_static_role(unsigned scope, char* reason, size_t reason_size)
{
    const char* const why = scope ? why_unavailable(scope) : nullptr;
    if (why && reason)
        snprintf(reason, reason_size, "%s", why);
    return why ? 0 : 1;
}
