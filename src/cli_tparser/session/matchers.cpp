#include "cli_tparser/session/matchers.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/running_config/list_members.h"
#include "cli_tparser/session/clic.h"
#include "platform/runtime/component.h"
#include "platform/runtime/server_requests.h"
#include "platform/values/fq.h"

server_recorder_c send_rec_g;
send_match_c send_match_g;
edit_recorder_c edit_rec_g;
edit_match_c edit_match_g;

namespace {

bool is_client(std::string_view full_name)
{
    return full_name.starts_with(CLIC_COMPONENT);
}

// The client's own commands that talk to the user need the terminal itself.
filter_c* filter_for(const char* full_name, const command_token_data_c& command, filter_c* filter)
{
    return command.has(attribute::interactive) && is_client(full_name) ? nullptr : filter;
}

filter_c* filter_for(const char* full_name, std::string_view handler, filter_c* filter)
{
    return handler == "_exit_/exec/configure_cmd" && is_client(full_name) ? nullptr : filter;
}

} // namespace

int send_match_c::match_send(const char* full_name, command_token_data_c& command, int reason,
                             msg_c& msg, int wait, zeq_sap_t sap, filter_c* filter)
{
    return match_c::match_send(full_name, command, reason, msg, wait, sap,
                               filter_for(full_name, command, filter));
}

int send_match_c::match_send(const char* full_name, const char* handler, int reason, msg_c& msg,
                             int wait, zeq_sap_t sap, filter_c* filter)
{
    return match_c::match_send(full_name, handler, reason, msg, wait, sap,
                               filter_for(full_name, handler, filter));
}

int edit_match_c::match_send(const char* full_name, command_token_data_c& command, int reason,
                             msg_c& msg, int wait, zeq_sap_t sap, filter_c* filter)
{
    if (command.mode && command.mode->is_config() && !command.has(attribute::cmd_file_verify))
        return CLI_OK;
    const char* configuration = cli_fq_get_conf(msg.string_or(field::fq_command));
    if (m_db && !(configuration && m_db->find_single_cmd(configuration)))
        msg.set("_CLI_COMMAND_NEW_FIELD", 1);
    return match_send(full_name, command.command_name.c_str(), reason, msg, wait, sap,
                      filter_for(full_name, command, filter));
}

int edit_match_c::match_send(const char* full_name, const char* handler, int /*reason*/, msg_c& msg,
                             int wait, zeq_sap_t sap, filter_c* filter)
{
    msg.set("_CLI_ALTERNATE_NV_DB_FIELD", cli_component_g.full_name);
    const auto start = cli_clock_now();
    const int result = cli_send_command_sap(sap, handler, CLI_REASON_EDIT, msg, wait, 0,
                                            filter_for(full_name, handler, filter));
    if (std::getenv("QEL_EXEC_SHOW_TECH")) {
        const auto taken = std::chrono::floor<std::chrono::milliseconds>(cli_clock_now() - start);
        std::printf("%lld ms. time-taken for '%s'\n", static_cast<long long>(taken.count()),
                    g_cli_user_input);
    }
    return result;
}

int server_recorder_c::add_command(const char* fq_command, const char* comment, unsigned flags)
{
    const char* configuration = cli_fq_get_conf(fq_command);
    if (!configuration)
        return 0;
    return cli_db_handle_command_line(CLI_SERVER_COMPONENT, configuration, comment, flags);
}

int edit_recorder_c::add_command(const char* fq_command, const char* comment, unsigned flags)
{
    const char* configuration = cli_fq_get_conf(fq_command);
    if (!get_db() || !configuration)
        return 0;
    parse_context_c context(get_db()->get_clis());
    const std::vector<std::string> members = cli_list_members(
        *get_db()->get_clis(), context, std::string(CLI_FQ_CONFIG_ROOT) + configuration);
    for (const std::string& member : members)
        nv_db_recorder_c::add_command(member.c_str(), comment, flags);
    return !members.empty() || nv_db_recorder_c::add_command(fq_command, comment, flags);
}
