#include "cli_tparser/builtins/remote_login.h"
#include "platform/aaa/accounting_log.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/loopback_servers.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <cstring>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;

program_result_t command(const std::string& line, std::string_view input = {})
{
    return run_program({"qel", "-c", line}, input);
}

TEST(ssh_options, are_read_as_ssh_reads_them)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", 22},          {"-v -p 2222 ls", 2222}, {"ls -p 3 -o x", 22},      {"-vp80 -p 81", 80},
        {"-p 0", 22},      {"-l pop -p 7", 7},      {"-p telnet", 23},         {"-- -o x", 22},
        {"-oProxy=x", {}}, {"-vF file", {}},        {"-l ann -o Proxy=x", {}}, {"-J hop", {}},
    };
    for (const auto& [text, port] : cases)
        EXPECT_EQ(clic_ssh_port(clic_split_args(text)), port) << text;
}

TEST(outbound_policy, follows_the_first_rule_that_fits)
{
    const temp_root_c root;
    const auto allowed = [](const char* text, int port) {
        uint8_t address[16];
        const int family = std::strchr(text, ':') ? AF_INET6 : AF_INET;
        inet_pton(family, text, address);
        return clic_remote_access_allowed(address, family, port) == 1;
    };
    EXPECT_TRUE(allowed("192.0.2.1", 23));
    root.set("outbound_policy", "deny 10.128.0.0/9, permit any 22, permit 2001:db8::/32");
    EXPECT_TRUE(allowed("10.127.0.1", 22));
    EXPECT_FALSE(allowed("10.128.0.1", 22));
    EXPECT_FALSE(allowed("::ffff:10.128.0.1", 22));
    EXPECT_TRUE(allowed("2001:db8::1", 23));
    EXPECT_FALSE(allowed("192.0.2.1", 23));
    root.set("outbound_policy", "deny 10.0.0/8, permit any");
    EXPECT_FALSE(allowed("192.0.2.1", 23));
}

TEST(remote_login, reaches_a_server_unless_the_policy_denies_it)
{
    for (const std::string& address : loopback_addresses()) {
        const test_switch_c sw;
        const ssh_server_c server(sw, address);
        const std::string six = address == "::1" ? "6 " : " ";
        const std::string port = std::to_string(server.port());
        const std::string ssh = "ssh" + six + "vrf management " + server.user() + '@' + address;
        EXPECT_EQ(command(ssh + " -p " + port + " echo ssh vrf red").output, "ssh vrf red\n");
        {
            terminal_session_c terminal;
            ASSERT_TRUE(terminal.prompts("switch#"));
            terminal.press("telnet" + six + address + ' ' + port + '\r');
            EXPECT_TRUE(terminal.shows("SSH-2.0"));
            terminal.press("goodbye\r");
            EXPECT_TRUE(terminal.prompts("switch#"));
        }
        sw.set("outbound_policy", "deny any 23, deny any " + port + ", permit any");
        EXPECT_EQ(command(ssh + " -p " + port + " true").output, "Access denied\n");
        EXPECT_EQ(command("telnet" + six + address).output, "Access denied\n");
    }
}

TEST(remote_login, lets_no_typed_word_start_a_local_program)
{
    const test_switch_c sw;
    sw.write("/volatile/trap", "#!/bin/sh\n: >\"$0.ran\"\n", 0755);
    const std::string option = "-oProxyCommand=" + cli_host_path("/volatile/trap");
    for (const std::string& line :
         {"ssh 127.0.0.1 " + option, "ssh 127.0.0.1 -l a '" + option + "'",
          "ssh " + option + "@127.0.0.1 x", "ssh6 " + option + "@::1 x",
          std::string("ssh name n -ox h"), std::string("ssh name ../n ann h")}) {
        const program_result_t result = command(line);
        EXPECT_NE(result.status, 0) << line;
        EXPECT_THAT(result.output, testing::StartsWith("% ")) << line;
    }
    EXPECT_FALSE(sw.exists("/volatile/trap.ran"));
}

TEST(remote_login, keeps_named_connections)
{
    const test_switch_c sw;
    const ssh_server_c server(sw);
    const std::string user = server.user(), peer = user + "@127.0.0.1";
    const std::string served = cli_host_path("/served") + '/';
    EXPECT_STREQ(clic_ssh_name_list(user.c_str())->name, "dummy");
    EXPECT_NE(command("ssh name lost nobody-here 127.0.0.1").status, 0);

    // What someone has planted is neither followed nor taken for a connection.
    sw.write("/volatile/victim", "whole");
    for (const std::string& name : {"ssh__info_" + user + "_lab", "ssh_" + user + "_planted"})
        ASSERT_EQ(symlink(cli_host_path("/volatile/victim").c_str(),
                          cli_host_path("/tmp/" + name).c_str()),
                  0);
    EXPECT_NE(command("ssh name planted " + user + " 127.0.0.1").status, 0);

    terminal_session_c terminal({}, terminal_session_c::default_rows, 250);
    ASSERT_TRUE(terminal.prompts("switch#"));
    for (const std::string name : {"lab2", "lab"})
        EXPECT_EQ(terminal.run("ssh name " + name + ' ' + user + " 127.0.0.1"), "");
    EXPECT_EQ(sw.read("/volatile/victim"), "whole");
    EXPECT_EQ(clic_ssh_name_list(user.c_str())[1].help, ' ' + peer);

    for (int use = 0; use < 2; ++use)
        EXPECT_THAT(command("ssh connect lab", "echo $((6 * 7))x\n").output, HasSubstr("42x"));
    EXPECT_THAT(command("show ssh names all").output,
                testing::MatchesRegex("lab " + peer + " +create [-0-9]{8} +used [-0-9@:]{14}\n" +
                                      "lab2 " + peer + " +create [-0-9]{8} \n"));

    EXPECT_EQ(terminal.run("show privilege | sscp lab " + served + "named"), "");
    EXPECT_EQ(terminal.run("show privilege | scp " + peer + " password unused " + served + "plain"),
              "");
    EXPECT_THAT(sw.read("/served/named"), HasSubstr("privilege level"));
    EXPECT_EQ(sw.read("/served/plain"), sw.read("/served/named"));
    terminal.run("pwd | scp " + peer + " password unused " + served + "plain");
    EXPECT_THAT(sw.read(AAA_ACCOUNTING_LOG), testing::Not(HasSubstr("unused")));

    EXPECT_EQ(terminal.run("no ssh name lab"), "");
    EXPECT_THAT(command("ssh connect lab2", "echo still\n").output, HasSubstr("still"));
    EXPECT_THAT(command("show ssh names").output, testing::StartsWith("lab2 "));
    terminal.run("no ssh name lab2");
    EXPECT_EQ(command("show ssh names").output, "");
}

TEST(remote_login, hands_no_output_to_a_control_socket_that_is_not_the_user_s)
{
    const test_switch_c sw;
    // This ssh tells that it was started, and so would have reached whoever listens there.
    sw.write("/volatile/bin/ssh", "#!/bin/sh\n: >\"$0.ran\"\n", 0755);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (cli_host_path("/volatile/bin") + ':' + path).c_str(), 1);
    const std::string socket_path =
        cli_host_path("/tmp/ssh_") + getpwuid(geteuid())->pw_name + "_backup";
    const auto sent = [&] {
        std::remove(cli_host_path("/volatile/bin/ssh.ran").c_str());
        const program_result_t result = command("show hostname | sscp backup /x");
        return sw.exists("/volatile/bin/ssh.ran") ? std::string("sent") : result.errors;
    };
    const std::string refused = "% No connection backup is open\n";

    EXPECT_EQ(sent(), refused);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    set_text_field(address.sun_path, cli_host_path("/tmp/listener"));
    const unique_fd_c listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener.get(), 8), 0);
    ASSERT_EQ(symlink(address.sun_path, socket_path.c_str()), 0);
    EXPECT_EQ(sent(), refused);
    ASSERT_EQ(rename(address.sun_path, socket_path.c_str()), 0);
    if (geteuid() == 0) {
        // Another user's socket, which the kernel would let the shell connect to.
        constexpr uid_t stranger = 4244;
        ASSERT_EQ(lchown(socket_path.c_str(), stranger, stranger), 0);
        EXPECT_EQ(sent(), refused);
        ASSERT_EQ(lchown(socket_path.c_str(), geteuid(), getegid()), 0);
    }
    EXPECT_EQ(sent(), "sent");
    setenv("PATH", path.c_str(), 1);
}

TEST(remote_login, lists_another_user_s_connections_as_text)
{
    const test_switch_c sw;
    // Whoever owns a connection writes its line, and may put anything there.
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    set_text_field(address.sun_path, cli_host_path("/tmp/ssh_someone_lab"));
    const unique_fd_c master(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(bind(master.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    sw.write("/tmp/ssh__info_someone_lab", " a@h=lab\x1b]0;title\x07\r create\n");
    EXPECT_EQ(command("show ssh names all").output, "lab^[]0;title^G^M a@h create\n");
}

} // namespace
