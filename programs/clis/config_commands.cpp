// Reading and editing the running configuration.

#include "cli_private/common/configuration_printers.h"
#include "platform/runtime/server_requests.h"
#include "platform/values/fq.h"
#include "programs/clis/server.h"

namespace {

/// The configuration part of the fq in a field; null when there is none.
const char* conf_part(const _cli_data_t* data, std::string_view label)
{
    const char* fq = data->args.string_or(label, nullptr);
    return fq ? cli_fq_get_conf(fq) : nullptr;
}

int db_handle_command(server_t& server, _cli_data_t* data)
{
    if (!conf_part(data, field::fq_command))
        return CLI_ERROR_MSG_FIELD;
    const std::string fq = full_fq(data->args.string_or(field::fq_command));
    std::vector<std::string> members = server.parser.members_of(fq);
    if (members.empty())
        members.push_back(fq);
    for (const std::string& member : members)
        server.db.record(member, data->args.string_or(field::comment, nullptr),
                         data->args.integer_or(field::command_crypt));
    return CLI_OK;
}

/// Applies `edit` to the fq in a field; it tells whether anything changed.
int edit_db(server_t& server, const _cli_data_t* data, std::string_view label,
            const std::function<bool(const char* fq)>& edit)
{
    const char* fq = data->args.string_or(label, nullptr);
    if (!fq)
        return CLI_ERROR_MSG_FIELD;
    const write_guard_c guard = server.write();
    if (!edit(fq))
        return CLI_ERROR_INVALID_ARG;
    server.db.mark_dirty();
    return CLI_OK;
}

int db_add_command(server_t& server, _cli_data_t* data)
{
    return edit_db(server, data, field::fq_command, [&](const char* fq) {
        return server.db.add_command(fq, data->args.string_or(field::comment, nullptr), 0) > 0;
    });
}

int db_del_command_line(server_t& server, _cli_data_t* data)
{
    return edit_db(server, data, field::fq_command,
                   [&](const char* fq) { return server.db.del_command(fq) > 0; });
}

int db_del_command_name(server_t& server, _cli_data_t* data)
{
    const char* name = data->args.string_or(field::command_name, nullptr);
    const char* key = data->args.string_or(field::key, nullptr);
    const char* value = data->args.string_or(field::key_value, nullptr);
    if (!name || (key && !value))
        return CLI_ERROR_MSG_FIELD;
    return edit_db(server, data, field::fq_parent, [&](const char* parent) {
        return server.db.del_command_name(parent, name, key, value) != 0;
    });
}

int get_running_config(server_t& server, _cli_data_t* data)
{
    const char* fq = data->args.string_or(field::fq_parent, nullptr);
    if (data->args.integer_or(field::options))
        server.db.write_fq_db(data, fq);
    else
        server.db.write_db(data, fq, 0);
    return CLI_OK;
}

int show_running_config(server_t& server, _cli_data_t* data)
{
    const tlv_c* interfaces = data->args.find("<interface>");
    if (!interfaces) {
        server.db.write_db(data, nullptr, 0);
        return CLI_OK;
    }
    std::string fq;
    cli_fq_append_cmd(CLI_FQ_CONFIG_ROOT, "interface " + interfaces->to_string(), fq);
    for (const std::string& member : server.parser.members_of(fq))
        if (server.db.find_single_cmd(cli_fq_get_conf(member.c_str())))
            server.db.write_db(data, member.c_str(), 0);
    return CLI_OK;
}

constexpr server_command_t commands[] = {
    {server_request::db_handle_command, db_handle_command},
    {server_request::db_add_command, db_add_command},
    {server_request::db_del_command_line, db_del_command_line},
    {server_request::db_del_command_name, db_del_command_name},
    {server_request::get_running_config, get_running_config},
    {server_printer::show_running_config, show_running_config},
};

} // namespace

void register_config_commands(server_t& server)
{
    register_commands(server, commands);
}
