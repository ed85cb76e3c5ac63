#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/line_aaa.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/uri/shell_uri.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/fq.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char output_commands[] = R"(
component clic;
command "grep_cmd"; mode "/output"; syntax "'|' grep <text>";
    keyword "|" "Pipe"; keyword grep "Match"; string <text> "Pattern" can-quote;
    attribute can-filter; end;
command "plain_pipe_cmd"; mode "/output"; syntax "'|' {xml | xmlin | validate-xml | diff | top <pause>}";
    keyword "|" "Pipe"; keyword xml "XML"; keyword xmlin "Request"; keyword validate-xml "Check";
    keyword diff "Compare"; keyword top "Repeat"; integer <pause> "Seconds" 0 9;
    attribute can-filter; end;
command "scp_cmd"; mode "/output"; syntax "'|' scp <host> password <word>";
    keyword "|" "Pipe"; keyword scp "Copy"; string <host> "Host"; keyword password "Password";
    string <word> "The password"; attribute can-filter; end;
command "cli_redirection_cmd"; mode "/output"; syntax "'>' <uri>";
    keyword ">" "Write"; uri <uri> "File" allow-all; attribute can-filter; end;
command "cli_redirection_append_cmd"; mode "/output"; syntax "'>>' <uri>";
    keyword ">>" "Append"; uri <uri> "File" allow-all; attribute can-filter; end;
)";

} // namespace

std::string readable(std::string_view fq)
{
    std::string text(fq);
    std::ranges::replace(text, CLI_FQ_SEPARATOR, '|');
    return text;
}

int fake_components_c::match_send(const char* full_name, const char* handler, int reason,
                                  msg_c& msg, int, zeq_sap_t, filter_c*)
{
    const message_t message{full_name, handler, reason, msg};
    sent.push_back(message);
    msg.reset();
    return answer ? answer(message, msg) : CLI_OK;
}

lines_t fake_components_c::take()
{
    lines_t lines;
    for (const message_t& message : std::exchange(sent, {}))
        lines.push_back(message.full_name + ": " +
                        message.fields.string_or(field::command_line, message.handler.c_str()));
    return lines;
}

int fake_recorder_c::add_command(const char* fq, const char* comment, unsigned flags)
{
    lines.push_back(readable(fq) + (*comment ? " [" + std::string(comment) + "]" : "") +
                    (flags ? " (clear)" : ""));
    return 1;
}

dispatcher_fixture_c::dispatcher_fixture_c()
{
    tirel_install_platform_interface_table();
    tirel_init_uri_param();
    g_cli_log_all = 0;
    g_cli_config_mode = 1;
    g_cli_config_batch_exec_bypass = 1;
    set_config_cmd_done_handler([](const char* record) { accounted.emplace_back(record); });

    load(output_commands);
    command("configure [terminal]", R"(chmode "/exec/configure")");
    command("exit", R"(chmode "/pop")", mode_path::global);
    command("end", R"(chmode "/exec")", mode_path::global);
    command("show {version | vlan}");
    configuration("[no] hostname <name>", R"(string <name> "Name")");
    configuration("[no] vlan <id>", R"(integer <id> "Id" 1 4094; chmode "/exec/configure/vlan")");
    command("name <name>", R"(string <name> "Name")", CLI_VLAN_MODE);
    configuration("interface <interface>",
                  R"(interface <interface> "Port"; chmode "/if-autochange")");
    command("description <text>", R"(remainder <text> "Text")", "/exec/configure/if-common");
    command("[no] switchport", "attribute auto-switch", "/exec/configure/if-ethernet-common");
    command("switchport mode trunk", "", "/exec/configure/if-switching");

    add_instance("demo");
    dispatcher.init(&server);
    dispatcher.set_component_wait(true);
    dispatcher.set_typed_input(true);
}

void dispatcher_fixture_c::command(std::string_view syntax, std::string_view directives,
                                   std::string_view mode, std::string_view component)
{
    load("component " + std::string(component) + ";\n" + definition(syntax, directives, mode),
         std::string(component) + "." + std::to_string(++m_commands) + ".cli");
}

comp_tag_c* dispatcher_fixture_c::add_instance(const char* name, const char* tag, uint32_t data,
                                               pid_t process)
{
    comp_tag_c* added = nullptr;
    server.comp_tags.add(name, tag, static_cast<uint32_t>(process ? process : getpid()), data, 5000,
                         added);
    server.comp_tags.set_ready(added);
    return added;
}

int dispatcher_fixture_c::run(const std::string& line)
{
    int result = 0;
    output = printed_by([&] { result = dispatcher.handle_command(line.c_str(), &filter); });
    return result;
}

void dispatcher_fixture_c::prepare(const lines_t& lines)
{
    for (const std::string& line : lines)
        EXPECT_EQ(run(line), CLI_OK) << line << ": " << output;
    components.sent.clear();
    recorder.lines.clear();
    accounted.clear();
}

std::string dispatcher_fixture_c::printed_by(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

void dispatcher_fixture_c::answer_with(std::string_view text)
{
    root.write("/tmp/answers", text);
    ASSERT_TRUE(std::freopen(cli_host_path("/tmp/answers").c_str(), "r", stdin));
}

lines_t dispatcher_fixture_c::pipes()
{
    return {filter.get_filter_cmd_list().begin(), filter.get_filter_cmd_list().end()};
}

served_sap_c::served_sap_c(zeq_sap_t sap, const char* program)
    : served_sap_c(sap,
                   [program] { return execl(program_path(program).c_str(), program, nullptr); })
{
}

served_sap_c::served_sap_c(zeq_sap_t sap, const std::function<int()>& serve) : m_process(serve)
{
    EXPECT_TRUE(cli_wait_until(std::chrono::seconds(30), [sap] { return zeq_sap_is_bound(sap); }));
}
