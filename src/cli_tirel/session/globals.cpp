/*
 * Defines the session state that the shell's code shares, with the values it has before anything
 * sets it; what has no initialiser starts as zero or empty.
 */
#include "cli_tirel/session/session.h"

char g_cli_vty_name[200];
char g_cli_user_name[40];
char g_cli_session_id[40];
int g_cli_am_i_admin;
int g_cli_user_perms = -1;
int g_cli_auth_type;
vsan_perms_t g_cli_vsan_perms;
GetLine* g_cli_tecla_handle;
int qel_internal_q_handle;

char g_cli_current_dir[256];
// This name and the mask below describe one scheme and have to change together.
char g_cli_current_scheme[32] = "bootflash";
int g_cli_current_scheme_uri_mask = URI_BOOTFLASH;
uri_info_t g_cli_current_dir_uri;

int g_cli_script_mode;
int g_cli_paginate_mode = 1;
int g_cli_promiscuous_mode;
int g_cli_bootstrap_command_mode;
int g_cli_execution_filter;
int g_cli_execution_filter_mode;
int g_cli_generic_option;
int g_cli_restore_terminal;

int g_cli_debug_flag;
int g_cli_debug_filter;
int cli_eol_debug_filter;
int g_cli_debug_eol_mode;

int g_cli_user_mode = user_mode_normal;
int g_cli_config_mode = 1;
int g_cli_log_all = 1;
int g_cli_max_concurrent_sessions = 32;
// Both idle limits begin with the same default.
int g_cli_console_timeout = default_idle_timeout;
int g_cli_vty_timeout = default_idle_timeout;
int g_cli_abs_timeout;
int g_cli_logout_warning;
int g_cli_logout_warning_printed;

int g_cli_tacacs_authorization;
int g_cli_author_fallback;
int g_cli_feature_privilege;
int g_fast_copy_enabled;

param_info_cpp_ g_session_info;
