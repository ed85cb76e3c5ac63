#include "cli_private/dispatch/dispatch_switches.h"

int g_cli_perform_tacacs_authorization = 0;
int g_cli_bypass_tacacs_authorization = 0;
int g_cli_cmd_by_user = 0;
char g_cli_tacacs_terminal[40];
bool use_cli_roles = true;
int g_cli_term_lock = 0;
bool g_remote_qel = false;
int g_cli_obr_mode = 0;

int g_cli_config_batch_exec_bypass = 0;
int g_cli_ignore_sp = 0;
int g_rollback_command = 0;
int g_load_file_from_rollback = 0;
int g_cli_default_intf_mode = 0;
int g_cli_get_next = 0;
int g_xmlin_get_config_mode = 0;

int g_cli_print_timestamp = 0;
int g_cli_debug_exec_verbose_mode = 0;
int g_colorize = 0;
int g_cli_do_logging = 0;
char* g_cli_history_status = nullptr;
const char* g_cli_screen_line = nullptr;
bool g_cli_prompt_on_screen = true;

bool g_try_switchport = false;
bool g_is_l2_interface = false;
bool g_encountered_interface_ethernet = false;

std::string g_config_profile_name;
std::string g_maintenance_profile_name;
std::string g_cli_verify_mode_username;
