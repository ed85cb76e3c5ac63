#include "cli_tirel/session/session.h"

#include "cli_private/common/session_seam.h"
#include "cli_tirel/session/memory.h"
#include "platform/aaa/static_role.h"

#include <cstring>

namespace {

// What every block starts with, wherever its other session fields come from.
void start_block(param_info_cpp_& block)
{
    block.current_uri = tirel_get_current_uri();
    robust_strncpy(block.current_dir, tirel_get_current_dir());
    robust_strncpy(block.current_scheme, tirel_get_current_scheme());
    block.scheme_type = tirel_get_current_scheme_type();
    block.vsan_perms_len = QEL_VSAN_PERMS_SIZE;
    block.no_accounting = 0;
    block.mode = QEL_MODE_OTHER;
}

} // namespace

param_info_cpp_* tirel_get_session_info()
{
    return &g_session_info;
}

void tirel_init_session_defaults()
{
    g_cli_vsan_perms.length = QEL_VSAN_PERMS_SIZE;
    std::memset(g_cli_vsan_perms.bitmap, 0xff, QEL_VSAN_PERMS_SIZE);
    robust_strncpy(g_cli_vty_name, "none");
    robust_strncpy(g_cli_user_name, "none");
    robust_strncpy(g_cli_session_id, "none");
}

void tirel_init_session_info(const param_info_cpp_* block)
{
    robust_strncpy(g_cli_vty_name, block->vty_name);
    robust_strncpy(g_cli_user_name, block->user_name);
    robust_strncpy(g_cli_session_id, block->session_id);
    robust_strncpy(g_cli_current_dir, block->current_dir, sizeof block->current_dir);
    robust_strncpy(g_cli_current_scheme, block->current_scheme);
    g_cli_current_scheme_uri_mask = block->scheme_type;
    g_cli_sup_state = block->sup_state;
    g_cli_user_mode = block->user_mode;
    g_cli_am_i_admin = block->am_i_admin;
    g_cli_execution_filter_mode = block->exec_filter_mode;
    g_cli_vsan_perms.length = QEL_VSAN_PERMS_SIZE;
    std::memcpy(g_cli_vsan_perms.bitmap, block->vsan_perms, QEL_VSAN_PERMS_SIZE);
    g_cli_script_mode = block->script_mode;
    g_cli_auth_type = block->auth_type;
    g_cli_tecla_handle = block->tecla_handle;
    g_cli_user_perms = block->user_perms;
    g_cli_debug_filter = block->debug_filter;
}

void tirel_populate_session_info(param_info_cpp_* block)
{
    start_block(*block);
    block->marker = 1;
    robust_strncpy(block->vty_name, g_cli_vty_name);
    robust_strncpy(block->user_name, g_cli_user_name);
    robust_strncpy(block->session_id, g_cli_session_id);
    robust_strncpy(block->hostname, qel_get_clic_hostname());
    robust_strncpy(block->command_line, g_cli_user_input);
    std::memcpy(block->vsan_perms, g_cli_vsan_perms.bitmap, QEL_VSAN_PERMS_SIZE);
    block->am_i_admin = g_cli_am_i_admin;
    block->script_mode = g_cli_script_mode;
    block->tecla_handle = g_cli_tecla_handle;
    block->user_perms = cli_user_static_role;
    block->exec_filter_mode = g_cli_execution_filter_mode;
    block->debug = g_cli_debug_flag;
    block->sup_state = g_cli_sup_state;
    block->user_mode = g_cli_user_mode;
    block->generic_options = 0;
    block->debug_filter = g_cli_debug_filter;
}

void tirel_pinfo_copy(param_info_cpp_* to, const param_info_cpp_* from)
{
    start_block(*to);
    to->marker = from->marker;
    robust_strncpy(to->vty_name, from->vty_name);
    robust_strncpy(to->user_name, from->user_name);
    robust_strncpy(to->session_id, from->session_id);
    robust_strncpy(to->hostname, from->hostname);
    robust_strncpy(to->command_line, from->command_line);
    std::memset(to->vsan_perms, 0xff, QEL_VSAN_PERMS_SIZE);
    to->am_i_admin = from->am_i_admin;
    to->script_mode = from->script_mode;
    to->tecla_handle = from->tecla_handle;
    to->auth_type = from->auth_type;
    to->user_perms = from->user_perms;
    to->exec_filter_mode = from->exec_filter_mode;
    to->debug = from->debug;
    to->sup_state = from->sup_state;
    to->user_mode = from->user_mode;
    to->generic_options = from->generic_options;
    to->debug_filter = from->debug_filter;
}

uri_info_t* tirel_get_current_uri()
{
    return &g_cli_current_dir_uri;
}

int tirel_get_current_scheme_type()
{
    return g_cli_current_scheme_uri_mask;
}

const char* tirel_get_current_dir()
{
    return g_cli_current_dir;
}

const char* tirel_get_current_scheme()
{
    return g_cli_current_scheme;
}

int tirel_set_execution_mode(int mode)
{
    g_cli_execution_mode = mode;
    return g_cli_script_mode = mode != 0;
}

void tirel_set_generic_option(int options)
{
    g_cli_generic_option = options;
    if (options & QEL_OPTION_SYSTEM_SESSION)
        g_cli_role_security_mode = 0;
}

void tirel_set_tecla_handle(GetLine* editor)
{
    g_cli_tecla_handle = editor;
}

void tirel_set_roles_checking(int on)
{
    g_cli_role_security_mode = on;
}

void tirel_set_promiscuous_mode(int on)
{
    g_cli_promiscuous_mode = on;
}

void tirel_set_bootstrap_mode(int on)
{
    g_cli_bootstrap_command_mode = on;
}

void tirel_set_execution_filter(int filter)
{
    g_cli_execution_filter = filter;
}

void tirel_set_execution_filter_mode(int mode)
{
    g_cli_execution_filter_mode = mode;
}

void tirel_set_debug_filter(int filter)
{
    g_cli_debug_filter = filter;
}

void tirel_set_debug_eol_mode(int mode)
{
    g_cli_debug_eol_mode = mode;
}

void tirel_set_restore_terminal(int on)
{
    g_cli_restore_terminal = on;
}
