#include "cli_private/common/switches.h"

bool g_cli_context_server;
int g_cli_sup_state = 1;
int g_cli_execution_mode;
int g_cli_redirect_mode;

int g_cli_verify_mode;
int g_config_profile_mode;
int g_maintenance_profile_mode;
int g_maintenance_mode;
int g_xmlin_mode;
int g_show_config_in_xml;
char* g_send_to_yelt;
int g_yelt_server_disconnect;

char g_cli_user_input[CLI_MAX_LINE];
int g_is_parameterized_cmd;
int g_cli_cmd_completion_space;

int g_cli_debug_tarn_commands;
