// Commands that are carried out by a program: launchers, file monitors and shells.
#include "cli_private/dispatch/line_aaa.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/program_template.h"
#include "cli_tparser/builtins/saving.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/uri/locations.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr uint32_t max_monitors = 10;

int clic_exec_replace_arg(_cli_data_t* data, clic_c& session)
{
    return clic_launch(data, session);
}

int clic_pg_exec_replace_arg(_cli_data_t* data, clic_c& session)
{
    if (!clic_has_template(data))
        return CLI_ERROR;
    fixed_string_c program;
    if (clic_exec_replace_build(cli_get_command_line(data),
                                data->args.string_or(field::command_data), program) != CLI_OK)
        return clic_report_template_error(data);
    return session.invoke_with_filter(program.c_str()) == 0 ? CLI_OK : CLI_ERROR;
}

int clic_wpx_exec_replace_arg(_cli_data_t* data, clic_c& session)
{
    const bool was_unsaved = session.server()->is_config_dirty();
    const int result = clic_offer_to_save(data, session);
    if (result == CLI_ERROR_INTERRUPTED) {
        std::printf("Canceled package install\n");
        return CLI_OK;
    }
    if (result != CLI_OK)
        return CLI_ERROR;
    if (was_unsaved && !session.server()->is_config_dirty())
        session.idle_timer.stop();

    static char clic_wpx_env_str[80];
    std::snprintf(clic_wpx_env_str, sizeof clic_wpx_env_str, "WPXUSER=%s",
                  session.user.name.c_str());
    putenv(clic_wpx_env_str);
    return clic_launch(data, session);
}

int end_monitors(const _cli_data_t* data, file_mon_ptrs_c& monitors)
{
    const char* name = data->args.string_or(FILE_MONITOR_TOKEN, nullptr);
    if (!name) {
        monitors.kill_all();
    } else if (file_mon_c* monitor = monitors.find(qel_util_get_filename(name))) {
        monitor->kill(1);
        // The next command must not find it, however long its program takes to end.
        monitors.del(qel_util_get_filename(name));
    }
    return CLI_OK;
}

/// The line of the program that watches `path`, which it must be given as the host knows it, where
/// its links lead.
std::optional<std::string> monitor_program(const _cli_data_t* data, const std::string& path,
                                           const std::string& resolved)
{
    clic_argv_t argv;
    if (clic_exec_replace_build(cli_get_command_line(data),
                                data->args.string_or(field::command_data), argv) != CLI_OK)
        return std::nullopt;
    std::ranges::replace(argv, path, cli_host_path(resolved));
    return clic_join_args(argv);
}

int start_monitor(_cli_data_t* data, file_mon_ptrs_c& monitors)
{
    const char* path = data->args.string_or("<logfile>");
    const char* name = qel_util_get_filename(path);
    // The file is watched where the path leads now, which must be on the file system it names.
    const std::optional<std::string> resolved = uri_resolve_switch_path(path);
    if (!resolved) {
        cli_cmd_printf(data, "%% %s: %s\n", path, std::strerror(errno));
        return CLI_ERROR;
    }
    const auto program = monitor_program(data, path, *resolved);
    if (!program)
        return clic_report_template_error(data);

    const unique_fd_c file(uri_open_resolved(*resolved, O_PATH));
    if (const char* refusal = qel_file_read_refusal(cli_host_path(*resolved))) {
        cli_cmd_printf(data, "%% %s\n", refusal);
    } else if (struct stat status; !file || fstat(file.get(), &status) != 0) {
        cli_cmd_printf(data, "%% File %s does not exist.\n", path);
    } else if (S_ISDIR(status.st_mode)) {
        cli_cmd_printf(data, "%% Directories can not be monitored.\n");
    } else if (monitors.count() >= max_monitors) {
        cli_cmd_printf(data, "%% The limit of monitor start commands has been reached\n");
    } else if (monitors.find(name)) {
        return CLI_OK;
    } else if (file_mon_c* monitor = monitors.add(name, path, program->c_str())) {
        monitor->start();
        return CLI_OK;
    } else {
        cli_cmd_printf(data, "%% Unable to allocate memory for command\n");
    }
    return CLI_ERROR;
}

int clic_monitor(_cli_data_t* data, clic_c& session)
{
    if (!clic_has_template(data))
        return CLI_ERROR;
    return cli_noed(data) ? end_monitors(data, session.monitors)
                          : start_monitor(data, session.monitors);
}

int clic_show_monitor(_cli_data_t* data, clic_c& session)
{
    session.monitors.display(data, cli_is_set(data, "detail"));
    return CLI_OK;
}

int clic_shell(_cli_data_t* data, clic_c& session)
{
    // The user's login shell may be this program, which is of no use to the system's.
    static std::optional<std::string> login_shell;
    if (const char* shell = std::getenv("SHELL")) {
        login_shell = login_shell.value_or(shell);
        setenv("SHELL", "/bin/sh", 1);
    }
    if (const char* command = data->args.string_or("<cmd>", nullptr)) {
        session.invoke_with_shell(command);
    } else {
        setenv("PS1", session.user.name == "root" ? "\\h(shell)# " : "\\h(shell)> ", 1);
        setenv("TMOUT", std::to_string(session.idle_timer.timeout()).c_str(), 1);
        // The host's start-up files would replace the prompt.
        session.invoke("/bin/bash --norc");
    }
    if (login_shell)
        setenv("SHELL", login_shell->c_str(), 1);
    return CLI_OK;
}

int clic_shell_exec(_cli_data_t* data, clic_c& session)
{
    if (const char* line = cli_get_command_line(data))
        session.invoke(line);
    else
        std::printf("clic: couldn't find command line\n");
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_exec_replace_arg", with_session<clic_exec_replace_arg>},
    {"clic_pg_exec_replace_arg", with_session<clic_pg_exec_replace_arg>},
    {"clic_wpx_exec_replace_arg", with_session<clic_wpx_exec_replace_arg>},
    {"clic_monitor", with_session<clic_monitor>},
    {"clic_show_monitor", with_session<clic_show_monitor>, BUILTIN_FILTERED},
    {"clic_shell", with_session<clic_shell>},
    {"clic_shell_exec", with_session<clic_shell_exec>},
};

} // namespace

builtin_table_t launcher_builtins()
{
    return table;
}
