// Small tools: help topics, the calculator, run-time strings, XML output and housekeeping.
#include "cli_tparser/builtins/tool_commands.h"

#include "cli_private/dispatch/output_pipes.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/calculator.h"
#include "cli_tparser/output/xml_output.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/runtime/cmd_tokens.h"
#include "platform/system/layout.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <sstream>

namespace {

constexpr std::string_view topic_mark = "@@@";

bool begins_topic(const std::string& line)
{
    return line.find(topic_mark) != std::string::npos;
}

/// A section is its mark, an underline, the text, and a last line: the next mark or the file's end.
void print_topic(_cli_data_t* data, const std::vector<std::string>& lines, const char* topic)
{
    constexpr std::ptrdiff_t heading_lines = 2;
    const std::string mark = std::string(topic_mark) + topic;
    const auto first = std::ranges::find_if(
        lines, [&](const std::string& line) { return line.find(mark) != std::string::npos; });
    if (first == lines.end())
        return;
    const auto last = std::min(std::find_if(first + 1, lines.end(), begins_topic), lines.end() - 1);
    for (auto line = first + std::min(heading_lines, last - first); line != last; ++line)
        cli_cmd_printf(data, "%s\n", line->c_str());
}

int clic_help_cmd(_cli_data_t* data, void*)
{
    const auto text = cli_read_file(cli_host_path(CLI_HELP_TOPICS_FILE));
    if (!text)
        return cli_cmd_error(data, "Cannot read %s", CLI_HELP_TOPICS_FILE);
    std::vector<std::string> lines;
    std::istringstream stream(*text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);

    const bool only_topics = cli_is_set(data, "list");
    if (const char* topic = nullptr; !only_topics && cli_get_string(data, "<topic>", &topic)) {
        print_topic(data, lines, topic);
        return CLI_OK;
    }
    for (std::string& line : lines) {
        if (begins_topic(line))
            line.replace(line.find(topic_mark), topic_mark.size(), topic_mark.size(), ' ');
        else if (only_topics)
            continue;
        cli_cmd_printf(data, "%s\n", line.c_str());
    }
    return CLI_OK;
}

template <bool Hexadecimal>
int clic_calculator_eval(_cli_data_t* data, void*)
{
    constexpr int invalid_character = -1;
    const std::string_view expression = data->args.string_or("<expr>");
    if (const size_t at = expression.find_first_not_of("0123456789abcdefABCDEF+-*/x() ");
        at != expression.npos) {
        cli_cmd_printf(data, "ERROR: '%c' is an invalid character\n", expression[at]);
        return invalid_character;
    }
    const auto [value, error] = clic_calculate(expression);
    if (error) {
        cli_cmd_printf(data, "ERROR: %s\n", error);
        return CLI_ERROR;
    }
    cli_cmd_printf(data, Hexadecimal ? "0x%x\n" : "%d\n", value);
    return CLI_OK;
}

int clic_dynamic_string_cmd(_cli_data_t* data, void*)
{
    const char* name = data->args.string_or("<name>");
    const char* value = data->args.string_or("<value>");
    const char* help = data->args.string_or("<help>", nullptr);
    const char* session = data->args.string_or("<session>", nullptr);
    // Every user is offered the values, with their help, at their own terminal.
    if (text_has_control(value) || (help && text_has_control(help))) {
        cli_cmd_write(data, "% A value and its help may hold no control character\n");
        return CLI_ERROR;
    }

    int result = CLI_OK;
    if (!session)
        result = help             ? cmd_dynamic_string_add_with_help(name, value, help)
                 : cli_noed(data) ? cmd_dynamic_string_rem(name, value)
                                  : cmd_dynamic_string_add(name, value, nullptr);
    else if (cli_noed(data))
        result = cmd_dynamic_string_rem_session(session, name, value);
    else if (cli_is_set(data, "commit"))
        result = cmd_dynamic_string_commit_session(session, name);
    else if (cli_is_set(data, "abort"))
        result = cmd_dynamic_string_abort_session(session, name);
    else
        result = cmd_dynamic_string_add_session(session, name, value, help);

    if (result == CLI_OK)
        return CLI_OK;
    cli_cmd_write(data, "Error\n");
    return session ? CLI_ERROR : result;
}

int clic_syslog(_cli_data_t* data, clic_c& session)
{
    const char* message = nullptr;
    if (!cli_get_string(data, "<log>", &message)) {
        cli_debug_history("dxc: Missing <log> field %s", "");
        return CLI_ERROR;
    }
    cli_syslog(LOG_CRIT, "%s from %s %d: %s", session.user.name.c_str(), "", 0, message);
    return CLI_OK;
}

int interface_lshow(_cli_data_t* data, clic_c& session)
{
    constexpr size_t longest_line = 300;
    const char* interface = std::strstr(data->args.string_or(field::fq_parent), "interface");
    if (!interface)
        return CLI_ERROR;
    session.invoke_argv({"qel", "-c", (std::string("show ") + interface).substr(0, longest_line)});
    return CLI_OK_DONT_RECORD;
}

int clic_diff_clean_cmd(_cli_data_t* data, void*)
{
    cli_cleanup_qel_diff_temp_files(cli_is_set(data, "all-users")      ? DIFF_FILES_OF_CONTEXT
                                    : cli_is_set(data, "all-sessions") ? DIFF_FILES_OF_SESSION
                                                                       : DIFF_FILES_OF_PROCESS);
    return CLI_OK;
}

int clic_force_xml_output(_cli_data_t* data, clic_c& session)
{
    return clic_force_xml_1(&session, !cli_noed(data), XML_PRINTER_SET_VERSION);
}

int clic_xml_output_version(_cli_data_t* data, clic_c&)
{
    if (cli_noed(data))
        set_text_field(g_xml_set_version, get_text_field(g_xml_old_version));
    else if (const char* version = nullptr; cli_get_string(data, "<namespace-version>", &version))
        set_text_field(g_xml_set_version, version);
    return CLI_OK;
}

int clic_show_output_xml_version(_cli_data_t* data, void*)
{
    cli_cmd_printf(data, "Default output version is %s\n", g_xml_set_version);
    return CLI_OK;
}

int clic_format_device(_cli_data_t* data, clic_c& session)
{
    int32_t percentage = 0;
    const std::string command = cli_get_integer(data, "<percentage>", &percentage)
                                    ? text_format("pformat -s %d pccard", percentage)
                                    : "pformat pccard";
    return session.invoke(command) == 0 ? CLI_OK : CLI_ERROR;
}

/// For commands whose work is all their notifiees'.
int do_nothing(_cli_data_t*, void*)
{
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_help_cmd", clic_help_cmd, BUILTIN_FILTERED},
    {"clic_calculator_dec_cmd", clic_calculator_eval<false>},
    {"clic_calculator_hex_cmd", clic_calculator_eval<true>},
    {"clic_dynamic_string_cmd", clic_dynamic_string_cmd},
    {"clic_syslog", with_session<clic_syslog>},
    {"interface_lshow", with_session<interface_lshow>},
    {"clic_diff_clean_cmd", clic_diff_clean_cmd},
    {"clic_force_xml_output", with_session<clic_force_xml_output>},
    {"clic_xml_output_version", with_session<clic_xml_output_version>},
    {"clic_show_output_xml_version", clic_show_output_xml_version, BUILTIN_FILTERED},
    {"clic_format_device", with_session<clic_format_device>},
    {"clic_show_version", do_nothing, BUILTIN_FILTERED},
    {"clic_show_history", do_nothing, BUILTIN_FILTERED},
    {"clic_show_memory", do_nothing, BUILTIN_FILTERED},
    {"clis_nvdb_cmd", do_nothing, BUILTIN_NO_SESSION},
};

} // namespace

int cli_force_xml_c(int on)
{
    cli_force_xml_2(on, XML_PRINTER_SET_VERSION);
    clic_announce_output_format(clic_g, true);
    return 0;
}

builtin_table_t tool_builtins()
{
    return table;
}
