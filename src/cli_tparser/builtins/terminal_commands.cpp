// Settings of the terminal and the session.
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/history_groups.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/rc_file.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/editor/editor.h"
#include "platform/log/syslog.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/system/user_input.h"

#include <cstring>

#include <dlfcn.h>

namespace {

constexpr char reset_attributes[] = "\033[00m";
constexpr char cursor_home[] = "\033[1;1H";
constexpr char default_fixed_prompt[] = "__wpx__";

/// The setting holds for this session even when the file cannot be written.
int persist_if_asked(const _cli_data_t* data, const char* rc_line)
{
    if (cli_is_set(data, "persist"))
        cli_username_rc_cli_update(rc_line, cli_noed(data) ? nullptr : rc_line);
    return CLI_OK;
}

void replace_text(char*& variable, const char* text)
{
    std::free(std::exchange(variable, text ? strdup(text) : nullptr));
}

int clic_terminal_length(_cli_data_t* data, clic_c& session)
{
    clic_terminal_t& terminal = session.terminal;
    if (int32_t length = 0; cli_get_integer(data, "<length>", &length)) {
        if (length == 1)
            cli_cmd_write(data, "% warning, length = 1 is silly, length not set\n");
        else
            terminal.length = length;
    }
    terminal.width = data->args.integer_or("<width>", terminal.width);
    return CLI_OK;
}

int clic_show_terminal(_cli_data_t* data, clic_c& session)
{
    const clic_terminal_t& terminal = session.terminal;
    cli_cmd_printf(data, "Length: %d lines, Width: %d columns\n", terminal.length, terminal.width);
    if (terminal.history_size != 0)
        cli_cmd_printf(data, "History: is enabled, history size is %d\n", terminal.history_size);
    else
        cli_cmd_write(data, "History: is disabled\n");
    if (const unsigned seconds = session.idle_timer.timeout())
        cli_cmd_printf(data, "Exec-timeout: Mins: %u Secs: %u\n", seconds / 60, seconds % 60);
    else
        cli_cmd_write(data, "Exec-timeout: is disabled\n");
    cli_cmd_printf(data, "Ip-domain-lookup: is %s\n",
                   session.settings.domain_lookup ? "enabled" : "disabled");
    return CLI_OK;
}

int clic_terminal_history(_cli_data_t* data, clic_c& session)
{
    int32_t size = 0;
    if (!cli_noed(data) && !cli_get_integer(data, "<length>", &size)) {
        cli_cmd_write(data, "Error getting history length\n");
        return CLI_ERROR;
    }
    session.terminal.history_size = size;
    return CLI_OK;
}

// By name, so that the editor of whichever shell hosts the library is asked.
int terminal_history_strict(_cli_data_t* data, void*)
{
    void* function = dlsym(RTLD_DEFAULT, "gl_history_strict_group");
    if (!function) {
        cli_syslog(LOG_CRIT, "can't dlsym gl_history_strict_group");
        return CLI_ERROR;
    }
    reinterpret_cast<decltype(&gl_history_strict_group)>(function)(!cli_noed(data));
    return CLI_OK;
}

int exec_timeout_changed(_cli_data_t*, clic_c& session)
{
    session.update_idle_time();
    return CLI_OK;
}

// The system manager keeps the time-out; a new one reaches the session as a request of its own.
int clic_terminal_exec_timeout(_cli_data_t* data, clic_c& session)
{
    if (cli_noed(data))
        return exec_timeout_changed(data, session);
    if (int32_t minutes = 0; !cli_get_integer(data, "<mins>", &minutes)) {
        cli_cmd_write(data, "Error getting exec_timeout minutes.\n");
        return CLI_ERROR;
    }
    return CLI_OK;
}

int clic_show_prompt(_cli_data_t* data, clic_c& session)
{
    if (const auto& prompt = session.settings.prompt)
        cli_cmd_printf(data, "Current prompt: \"%s\"\n", prompt->c_str());
    else
        cli_cmd_write(data, "Current prompt not defined.  Using default prompt\n");
    return CLI_OK;
}

int clic_session_prompt(_cli_data_t* data, clic_c& session)
{
    session.settings.prompt.reset();
    if (const char* text = nullptr; !cli_noed(data) && cli_get_string(data, "<userprompt>", &text))
        session.settings.prompt = text;
    return CLI_OK;
}

// The configured prompt is for sessions that are starting and have none of their own.
int clic_prompt(_cli_data_t* data, clic_c& session)
{
    return session.settings.prompt || clic_initialization_complete
               ? CLI_OK
               : clic_session_prompt(data, session);
}

int clic_session_ip_domain_lookup(_cli_data_t* data, clic_c& session)
{
    session.settings.domain_lookup = !cli_noed(data);
    return CLI_OK;
}

int clic_terminal_dont_ask_cmd(_cli_data_t* data, void*)
{
    cli_dont_ask_set(!cli_noed(data));
    return persist_if_asked(data, "terminal dont-ask");
}

int clic_terminal_edit_mode_cmd(_cli_data_t* data, void*)
{
    cli_edit_mode_vi(!cli_noed(data));
    return persist_if_asked(data, "terminal edit-mode vi");
}

int clic_terminal_color_cmd(_cli_data_t* data, void*)
{
    g_colorize = !cli_noed(data);
    if (!g_colorize) {
        std::fputs(reset_attributes, stdout);
        std::fflush(stdout);
        gl_prompt_normal(gl_in_lib);
    }
    return persist_if_asked(data, "terminal color");
}

int clic_terminal_ask_on_term_cmd(_cli_data_t* data, void*)
{
    replace_text(g_cli_ask_on_term,
                 cli_noed(data) ? nullptr : data->args.string_or("<term>", nullptr));
    return CLI_OK;
}

int clic_terminal_home_cmd(_cli_data_t* data, void*)
{
    cli_cmd_write(data, cursor_home);
    return CLI_OK;
}

int clic_terminal_prompt_cmd(_cli_data_t* data, void*)
{
    if (!cli_is_set(data, "fix"))
        return CLI_OK;
    const bool fixed = !cli_noed(data);
    replace_text(fix_prompt_name,
                 fixed ? data->args.string_or("<name>", default_fixed_prompt) : nullptr);
    if (gl_in_lib)
        gl_echo_mode(gl_in_lib, !fixed);
    if (cli_is_set(data, "with-cr"))
        g_end_prompt_with_cr = fixed;
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_show_terminal", with_session<clic_show_terminal>, BUILTIN_FILTERED},
    {"clic_terminal_length", with_session<clic_terminal_length>},
    {"clic_terminal_history", with_session<clic_terminal_history>},
    {"clic_terminal_exec_timeout", with_session<clic_terminal_exec_timeout>},
    {"terminal_history_strict", terminal_history_strict},
    {"_cli_exec_timeout_cmd", with_session<exec_timeout_changed>},
    {"clic_show_prompt", with_session<clic_show_prompt>, BUILTIN_FILTERED},
    {"clic_prompt", with_session<clic_prompt>},
    {"clic_session_prompt", with_session<clic_session_prompt>},
    {"clic_session_ip_domain_lookup", with_session<clic_session_ip_domain_lookup>},
    {"clic_terminal_color_cmd", clic_terminal_color_cmd},
    {"clic_terminal_edit_mode_cmd", clic_terminal_edit_mode_cmd},
    {"clic_terminal_dont_ask_cmd", clic_terminal_dont_ask_cmd},
    {"clic_terminal_time_cmd", clic_terminal_dont_ask_cmd},
    {"clic_terminal_ask_on_term_cmd", clic_terminal_ask_on_term_cmd},
    {"clic_terminal_home_cmd", clic_terminal_home_cmd},
    {"clic_terminal_prompt_cmd", clic_terminal_prompt_cmd},
};

} // namespace

builtin_table_t terminal_builtins()
{
    return table;
}
