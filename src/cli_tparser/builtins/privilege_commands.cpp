// The session's privilege level.
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/session/jux_api.h"
#include "platform/aaa/authorization.h"
#include "platform/values/text.h"

namespace {

int clic_enable(_cli_data_t* data, clic_c& session)
{
    const int level = data->args.integer_or("<enable-level>", AAA_MAX_PRIVILEGE);
    if (level > session.user.privilege && !session.is_console_root_login() &&
        level > aaa_user_privilege(session.user.name))
        return cli_cmd_error(data, "Permission denied for privilege level %d", level);
    session.user.privilege = level;
    return CLI_OK;
}

int clic_disable(_cli_data_t* data, clic_c& session)
{
    const int level = data->args.integer_or("<disable-level>", AAA_MIN_PRIVILEGE);
    if (level > session.user.privilege) {
        cli_cmd_printf(data, "%% New privilege level must be less than %s\n",
                       "current privilege level");
        return CLI_ERROR;
    }
    session.user.privilege = level;
    clic_jux_api_disable(level);
    return CLI_OK;
}

int clic_enable_root(_cli_data_t* data, clic_c& session)
{
    // The superuser's shell would be a second login beside the one that this shell made.
    if (session.user.aaa_authenticated)
        return cli_cmd_error(data, "The superuser's shell is not available in this session");
    if (!session.user.is_root)
        session.invoke_with_shell(
            clic_shell_quote(session.program_path("/tamber/current/bin/psu")));
    return CLI_OK;
}

int clic_disable_root(_cli_data_t*, clic_c& session)
{
    const char* nesting = std::getenv("CLIC_LEVEL");
    if (session.user.is_root && nesting && text_to_number<int>(nesting).value_or(0) != 0)
        session.request_exit();
    else
        session.user.privilege = AAA_MIN_PRIVILEGE;
    return CLI_OK;
}

int clic_show_privilege(_cli_data_t* data, clic_c& session)
{
    cli_cmd_printf(data, "Current privilege level is %d\n", session.user.privilege);
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_enable", with_session<clic_enable>},
    {"clic_disable", with_session<clic_disable>},
    {"clic_enable_root", with_session<clic_enable_root>},
    {"clic_disable_root", with_session<clic_disable_root>},
    {"clic_show_privilege", with_session<clic_show_privilege>, BUILTIN_FILTERED},
};

} // namespace

builtin_table_t privilege_builtins()
{
    return table;
}
