// Who the session's user is, where they are, and the options that steer execution.
#pragma once

#include "cli_private/common/switches.h"
#include "qel/params.h"

#include <cstdint>

struct GetLine;

// Values of g_cli_user_mode that this layer tells apart.
constexpr int user_mode_normal = 1;
constexpr int user_mode_initializing = 3;

constexpr int sup_state_active = 1;
constexpr int default_idle_timeout = 30; // minutes

struct vsan_perms_t {
    uint32_t length;
    uint8_t bitmap[QEL_VSAN_PERMS_SIZE];
};

// The user and the terminal.
extern char g_cli_vty_name[200];
extern char g_cli_user_name[40];
extern char g_cli_session_id[40];
extern int g_cli_am_i_admin;
extern int g_cli_user_perms;
extern int g_cli_auth_type;
extern vsan_perms_t g_cli_vsan_perms;
extern GetLine* g_cli_tecla_handle;

// The endpoint for the shell's own requests, 0 when it has none.
extern int qel_internal_q_handle;

// The current directory; tirel_chdir moves it.
extern char g_cli_current_dir[256]; // its path on the switch
extern char g_cli_current_scheme[32];
extern int g_cli_current_scheme_uri_mask;
extern uri_info_t g_cli_current_dir_uri;

// Execution.
extern int g_cli_script_mode; // whether g_cli_execution_mode is set
extern int g_cli_paginate_mode;
extern int g_cli_promiscuous_mode;
extern int g_cli_bootstrap_command_mode; // only bootstrap commands run
extern int g_cli_execution_filter;       // only commands with one of these attributes run
extern int g_cli_execution_filter_mode;
extern int g_cli_generic_option;   // QEL_OPTION_* bits
extern int g_cli_restore_terminal; // put the terminal modes back after a handler

// Debugging.
extern int g_cli_debug_flag;
extern int g_cli_debug_filter;
extern int cli_eol_debug_filter;
extern int g_cli_debug_eol_mode; // 1: a forked handler stops for a debugger first

// What the shell daemon decides.
extern int g_cli_user_mode;
extern int g_cli_config_mode; // configuration mode may be entered
extern int g_cli_log_all;     // show commands are accounted too
extern int g_cli_max_concurrent_sessions;
extern int g_cli_console_timeout; // idle minutes
extern int g_cli_vty_timeout;
extern int g_cli_abs_timeout;    // minutes that a session may last; 0 for ever
extern int g_cli_logout_warning; // seconds into the session at which to warn of that
extern int g_cli_logout_warning_printed;

// What the daemon's notifications decide.
constexpr int author_console_config = 0x1; // bits of g_cli_tacacs_authorization
constexpr int author_console_exec = 0x2;
constexpr int author_config = 0x4;
constexpr int author_exec = 0x8;
extern int g_cli_tacacs_authorization; // the kinds of command that AAA must authorize
extern int g_cli_author_fallback;
extern int g_cli_feature_privilege;
extern int g_fast_copy_enabled;

// A block for the shell to fill and hand to tirel_init_session_info.
extern param_info_cpp_ g_session_info;

extern "C" {

param_info_cpp_* tirel_get_session_info();
void tirel_init_session_defaults();

// From a block's session fields to the globals, from the globals to a block, and between blocks.
void tirel_init_session_info(const param_info_cpp_* block);
void tirel_populate_session_info(param_info_cpp_* block);
void tirel_pinfo_copy(param_info_cpp_* to, const param_info_cpp_* from);

uri_info_t* tirel_get_current_uri();
int tirel_get_current_scheme_type();
const char* tirel_get_current_dir();
const char* tirel_get_current_scheme();

// Returns the new g_cli_script_mode.
int tirel_set_execution_mode(int mode);
// QEL_OPTION_SYSTEM_SESSION also switches role checking off.
void tirel_set_generic_option(int options);
void tirel_set_tecla_handle(GetLine* editor);
void tirel_set_pagination(int on);
void tirel_set_roles_checking(int on);
void tirel_set_promiscuous_mode(int on);
void tirel_set_bootstrap_mode(int on);
void tirel_set_execution_filter(int filter);
void tirel_set_execution_filter_mode(int mode);
void tirel_set_debug_filter(int filter);
void tirel_set_debug_eol_mode(int mode);
void tirel_set_restore_terminal(int on);
}
