#include "platform/aaa/accounting_log.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/text.h"
#include "tests/support/loopback_servers.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class copy_command : public testing::Test {
protected:
    void TearDown() override
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cli_root()))
            EXPECT_THAT(entry.path().string(),
                        Not(testing::AnyOf(HasSubstr("/tmp/cli_"), HasSubstr("/.copy"))));
    }

    /// What a command that must succeed, or fail, prints.
    std::string run(const std::string& line, bool succeeds = true, std::string_view answers = {})
    {
        const program_result_t result = run_program({"qel", "-c", line}, answers);
        EXPECT_EQ(result.status == 0, succeeds) << line << '\n' << result.output << result.errors;
        return result.output;
    }

    /// `directory` is the URL of the served directory, with a final slash.
    void expect_round_trip(const std::string& directory)
    {
        std::string contents;
        for (int i = 0; i < 70000; ++i)
            contents += static_cast<char>(i * 7);
        const std::string name = "it's$(x)%41-" + std::to_string(++m_trips);
        sw.write("/bootflash/-sent", contents);
        run("copy ./-sent " + directory + name);
        EXPECT_TRUE(sw.read("/served/" + name) == contents) << directory;
        run("copy " + directory + name + " /volatile");
        EXPECT_TRUE(sw.read("/volatile/" + name) == contents) << directory;

        EXPECT_THAT(run("copy " + directory + "absent /bootflash/-sent", false),
                    HasSubstr("Couldn't get file"));
        EXPECT_TRUE(sw.read("/bootflash/-sent") == contents);
    }

    test_switch_c sw;

private:
    int m_trips = 0;
};

std::string url(const std::string& scheme, const std::string& login, const std::string& address)
{
    return address == "::1" ? scheme + "6://" + login + "[::1]" : scheme + "://" + login + address;
}

TEST_F(copy_command, moves_files_over_tftp)
{
    const tftp_server_c server(sw);
    expect_round_trip("tftp://127.0.0.1/");
    if (loopback_addresses().size() > 1)
        expect_round_trip("tftp6://[::ffff:127.0.0.1]/");
}

TEST_F(copy_command, moves_files_over_ftp)
{
    for (const std::string& address : loopback_addresses()) {
        const ftp_server_c server(sw, address);
        expect_round_trip(url("ftp", std::string("tester:") + server.password + '@', address) +
                          '/');
    }
}

TEST_F(copy_command, moves_files_over_scp)
{
    for (const std::string& address : loopback_addresses()) {
        const ssh_server_c server(sw, address);
        expect_round_trip(url("scp", server.user() + '@', address) + cli_host_path("/served") +
                          '/');
    }
}

TEST_F(copy_command, keeps_ftp_passwords_off_the_screen_and_out_of_the_log)
{
    const ftp_server_c server(sw);
    sw.write("/served/vlans", "vlan 77\n");
    EXPECT_THAT(run("copy /served/vlans ftp://tester:wrongword@127.0.0.1/x", false),
                testing::AllOf(HasSubstr("Couldn't copy to file ftp://tester@127.0.0.1/x\n"),
                               Not(HasSubstr("wrongword"))));

    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("switch#"));
    terminal.press("copy ftp://tester@127.0.0.1/vlans running-config\r");
    ASSERT_TRUE(terminal.shows("Password:"));
    terminal.press(std::string(server.password) + '\r');
    ASSERT_TRUE(terminal.prompts("switch#"));
    EXPECT_THAT(terminal.screen(), Not(HasSubstr(server.password)));
    EXPECT_THAT(sw.running_config(), HasSubstr("vlan 77"));
    EXPECT_THAT(sw.read(AAA_ACCOUNTING_LOG),
                testing::AllOf(HasSubstr("copy"), Not(HasSubstr("wrongword"))));

    run("copy ftp://127.0.0.1/vlans /volatile/v");
    EXPECT_THAT(sw.read("/var/log/ftp"), HasSubstr("anonymous " + ssh_server_c::user() + "@\n"));
}

TEST_F(copy_command, sends_redirected_output_through_a_file_that_nobody_could_plant)
{
    const ftp_server_c ftp(sw);
    const tftp_server_c tftp(sw);
    // The name that a foreseeable temporary file would have had: the shell is our child.
    const std::string planted = "/volatile/out_" + std::to_string(getpid());
    sw.write(planted, "planted");
    for (const std::string& target :
         {std::string("ftp://tester:") + ftp.password + "@127.0.0.1/out",
          std::string("tftp://127.0.0.1/out")}) {
        std::filesystem::remove(cli_host_path("/served/out"));
        run("show privilege > " + target);
        EXPECT_THAT(sw.read("/served/out"), HasSubstr("Current privilege level is")) << target;
    }
    EXPECT_EQ(sw.read(planted), "planted");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cli_host_path("/volatile")), {}),
              1);
}

TEST_F(copy_command, fails_a_redirected_command_whose_output_does_not_get_there)
{
    const ftp_server_c server(sw);
    // Handled by the shell itself, by a library function, and by a component.
    for (const char* command : {"show privilege", "show cli alias", "show vlan"}) {
        EXPECT_THAT(run(std::string(command) + " > ftp://tester:wrongword@127.0.0.1/out", false),
                    HasSubstr("Error: failed to copy to ftp:127.0.0.1//out\n"))
            << command;
        EXPECT_FALSE(std::filesystem::exists(cli_host_path("/served/out")));
        EXPECT_TRUE(std::filesystem::is_empty(cli_host_path("/volatile"))) << command;
    }
}

/// The processes that `parent` has started and not yet waited for, and the processes of these.
std::vector<pid_t> descendants_of(pid_t parent)
{
    std::vector<pid_t> found{parent};
    for (size_t next = 0; next < found.size(); ++next)
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream status(entry.path() / "status");
            for (std::string line; std::getline(status, line);)
                if (line.starts_with("PPid:") && std::stoi(line.substr(5)) == found[next])
                    found.push_back(std::stoi(entry.path().filename()));
        }
    found.erase(found.begin());
    return found;
}

/// Whether the process has ended, waited for or not.
bool has_ended(pid_t pid)
{
    std::ifstream status(text_format("/proc/%d/status", pid));
    std::string line;
    while (std::getline(status, line) && !line.starts_with("State:")) {
    }
    return !status || line.find("zombie") != line.npos;
}

/// Whether `done` comes true within a few seconds.
bool comes_true(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// The files that a shell makes for a copy: its own copies in /tmp, a file that is to replace one
/// in /bootflash, and redirected output.
std::vector<std::string> copies_in_progress()
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(cli_host_path("/volatile")))
        found.push_back(entry.path());
    for (const auto& [directory, prefix] : {std::pair("/tmp", "cli_"), {"/bootflash", ".copy."}})
        for (const auto& entry : std::filesystem::directory_iterator(cli_host_path(directory)))
            if (entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
    return found;
}

/// Servers on loopback that take what comes and never answer: ftp and ssh on one port, tftp on
/// another. The shells of the switch reach them through its settings and an scp first on PATH.
class silent_servers_c {
public:
    explicit silent_servers_c(const test_switch_c& sw) : m_search_path(std::getenv("PATH"))
    {
        const int port = bind_loopback(m_stream);
        listen(m_stream.get(), 4);
        sw.set("ftp_port", std::to_string(port));
        sw.set("tftp_port", std::to_string(bind_loopback(m_datagram)));
        const std::string wrapper = "/silent";
        sw.write(wrapper + "/scp",
                 text_format("#!/bin/sh\nexec /usr/bin/scp -F /dev/null -P %d -o BatchMode=yes "
                             "-o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null \"$@\"\n",
                             port),
                 0755);
        setenv("PATH", (cli_host_path(wrapper) + ':' + m_search_path).c_str(), 1);
    }
    ~silent_servers_c() { setenv("PATH", m_search_path.c_str(), 1); }
    silent_servers_c(const silent_servers_c&) = delete;
    silent_servers_c& operator=(const silent_servers_c&) = delete;

    /// Whether a program has reached a server: a connection, held from then on, or a datagram.
    bool reached()
    {
        pollfd servers[] = {{m_stream.get(), POLLIN, 0}, {m_datagram.get(), POLLIN, 0}};
        if (poll(servers, std::size(servers), 0) <= 0)
            return false;
        if (servers[0].revents & POLLIN)
            m_held.emplace_back(accept4(m_stream.get(), nullptr, nullptr, SOCK_CLOEXEC));
        return true;
    }
    /// Lets the connections go and forgets the datagrams.
    void forget()
    {
        m_held.clear();
        char datagram[1024];
        while (recv(m_datagram.get(), datagram, sizeof datagram, MSG_DONTWAIT) >= 0) {
        }
    }

private:
    /// The port that it is bound to.
    int bind_loopback(unique_fd_c& server)
    {
        const int type = &server == &m_stream ? SOCK_STREAM : SOCK_DGRAM;
        server.reset(socket(AF_INET, type | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(server.get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            getsockname(server.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no loopback port");
        return ntohs(address.sin_port);
    }

    std::string m_search_path;
    unique_fd_c m_stream, m_datagram;
    std::vector<unique_fd_c> m_held;
};

TEST_F(copy_command, a_session_that_ends_during_a_copy_leaves_no_copy_behind)
{
    silent_servers_c servers(sw);
    sw.configure("vlan 5\n");
    sw.write("/bootflash/f", "vlan 5\n");
    sw.write(CLI_STARTUP_CONFIG, "vlan 6\n");
    // Long enough to copy that it is still being written when the signal comes.
    sw.write("/bootflash/large", std::string(32 << 20, '!'));
    const auto keeps_a_copy = [] { return !copies_in_progress().empty(); };
    const struct {
        const char* line;
        std::function<bool()> busy; ///< the copy has got as far as it can
        bool interruptible = true;  ///< an interrupt ends the copy

    } cases[] = {
        {"show privilege > ftp://u:p@127.0.0.1/h", [&] { return servers.reached(); }},
        {"copy running-config ftp://u:p@127.0.0.1/h", [&] { return servers.reached(); }},
        {"copy /bootflash/f scp://u@127.0.0.1/h", [&] { return servers.reached(); }},
        {"copy /bootflash/f tftp://127.0.0.1/h", [&] { return servers.reached(); }},
        {"copy ftp://u:p@127.0.0.1/h running-config", [&] { return servers.reached(); }},
        {"configure replace ftp://u:p@127.0.0.1/h", [&] { return servers.reached(); }},
        // It asks whether to replace the start-up configuration, and gets no answer.
        {"copy /bootflash/f startup-config", keeps_a_copy, false},
        {"copy /bootflash/large /bootflash/copied", keeps_a_copy, false},
    };
    // No file of the copy is left, and nothing of the test's own runs on.
    const auto leaves_no_copy = [&](const std::vector<pid_t>& programs) {
        EXPECT_TRUE(comes_true([] { return copies_in_progress().empty(); }))
            << testing::PrintToString(copies_in_progress());
        for (const pid_t program : programs)
            if (!has_ended(program))
                kill(program, SIGKILL);
        servers.forget();
    };
    // An interrupt ends only the command, which has then failed.
    const std::pair<int, int> ends_with[] = {
        {SIGHUP, 128 + SIGHUP}, {SIGTERM, 128 + SIGTERM}, {SIGKILL, 128 + SIGKILL}, {SIGINT, 1}};
    for (const auto& [line, busy, interruptible] : cases)
        for (const auto& [signal, status] : ends_with) {
            if (signal == SIGINT && !interruptible)
                continue;
            SCOPED_TRACE(testing::Message() << line << ", signal " << signal);
            int question[2];
            ASSERT_EQ(pipe2(question, O_CLOEXEC), 0);
            const unique_fd_c answers(question[1]);
            child_process_c session([&, line = line] {
                const int nothing = open("/dev/null", O_RDWR);
                dup2(question[0], STDIN_FILENO);
                for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
                    dup2(nothing, fd);
                const std::string program = program_path("qel");
                execl(program.c_str(), "qel", "-c", line, nullptr);
                return 127;
            });
            close(question[0]);
            ASSERT_TRUE(comes_true(busy));
            const std::vector<pid_t> programs = descendants_of(session.pid());

            kill(session.pid(), signal);
            EXPECT_EQ(session.wait(std::chrono::seconds(10)), status);
            for (const pid_t program : programs)
                EXPECT_TRUE(comes_true([&] { return has_ended(program); })) << program;
            // A shell killed outright cannot remove its own copies; the redirected output's
            // copy is made by a process of the shell's that ends after it.
            if (signal == SIGKILL && !std::string_view(line).starts_with("show"))
                for (const std::string& copy : copies_in_progress())
                    std::filesystem::remove(copy);
            leaves_no_copy(programs);
        }

    // At a terminal the session ends as it does between commands.
    for (const char* line : {cases[0].line, cases[1].line})
        for (const int signal : {SIGHUP, SIGTERM}) {
            SCOPED_TRACE(testing::Message() << line << ", signal " << signal);
            terminal_session_c terminal;
            ASSERT_TRUE(terminal.prompts("switch#"));
            terminal.press(std::string(line) + '\r');
            ASSERT_TRUE(comes_true([&] { return servers.reached(); }));
            const std::vector<pid_t> programs = descendants_of(terminal.pid());
            ASSERT_FALSE(programs.empty());

            kill(terminal.pid(), signal);
            EXPECT_EQ(terminal.exit_status(), 128 + signal);
            for (const pid_t program : programs)
                EXPECT_TRUE(comes_true([&] { return has_ended(program); })) << program;
            leaves_no_copy(programs);
        }
}

TEST_F(copy_command, keeps_to_the_switch_s_files_wherever_links_lead)
{
    namespace fs = std::filesystem;
    const fs::path outside = sw.outside("hostname taken\n");
    fs::create_directory_symlink(outside, cli_host_path("/volatile/away"));
    fs::create_symlink(outside / "secret", cli_host_path("/bootflash/lnk"));
    fs::create_symlink(outside / "absent", cli_host_path("/volatile/dangling"));
    fs::create_symlink("../volatile", cli_host_path("/bootflash/other"));
    sw.configure("hostname mine\n");

    const std::pair<std::string, std::string> refused[] = {
        {"running-config /volatile/away/planted",
         "% /volatile/away/planted: Permission denied\nCouldn't copy file to "
         "/volatile/away/planted\n"},
        {"running-config /volatile/dangling",
         "% /volatile/dangling: Permission denied\nCouldn't copy file to /volatile/dangling\n"},
        {"running-config /bootflash/other/x",
         "% /bootflash/other/x: Permission denied\nCouldn't copy file to /bootflash/other/x\n"},
        {"/volatile/away/secret /bootflash/taken",
         "% /volatile/away/secret: Permission denied\nInvalid source file\n"},
        {"./lnk /volatile/got", "% /bootflash/lnk: Permission denied\nInvalid source file\n"},
        {"./lnk running-config", "% /bootflash/lnk: Permission denied\nInvalid source file\n"},
    };
    for (const auto& [arguments, message] : refused)
        EXPECT_EQ(run("copy " + arguments, false), message) << arguments;
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1);
    EXPECT_FALSE(sw.exists("/bootflash/taken"));
    EXPECT_FALSE(sw.exists("/volatile/got"));
    EXPECT_THAT(sw.running_config(), Not(HasSubstr("taken")));

    // A link that keeps to its file system is followed, there and back.
    sw.write("/bootflash/real.cfg", "hostname linked\n");
    fs::create_symlink("real.cfg", cli_host_path("/bootflash/inside"));
    run("copy ./inside /volatile/got");
    EXPECT_EQ(sw.read("/volatile/got"), "hostname linked\n");
    fs::create_symlink("got", cli_host_path("/volatile/again"));
    run("copy running-config /volatile/again");
    EXPECT_TRUE(fs::is_symlink(cli_host_path("/volatile/again")));
    EXPECT_THAT(sw.read("/volatile/got"), HasSubstr("hostname mine"));
}

TEST_F(copy_command, delivers_the_file_it_opened_whatever_its_path_leads_to_meanwhile)
{
    const std::filesystem::path outside = sw.outside("hostname taken\n");
    sw.configure("hostname mine\n");
    run("write memory");
    sw.write("/bootflash/new.cfg", "hostname wanted\n");

    // The question comes once the file has been found and opened.
    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("mine#"));
    terminal.press("copy /bootflash/new.cfg startup-config\r");
    ASSERT_TRUE(terminal.shows("Replace startup-configuration?"));
    sw.swap_for_link("/bootflash/new.cfg", outside / "secret");
    terminal.press("y\r");
    ASSERT_TRUE(terminal.prompts("mine#"));
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG),
                AllOf(HasSubstr("hostname wanted"), Not(HasSubstr("taken"))));
}

TEST_F(copy_command, a_copy_without_room_says_why_and_leaves_the_destination_as_it_was)
{
    sw.write("/bootflash/big", std::string(65536, 'x'));
    sw.write("/volatile/kept", "old\n");
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    child_process_c copy([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit no_room{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &no_room);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        const std::string program = program_path("qel");
        execl(program.c_str(), "qel", "-c", "copy /bootflash/big /volatile/kept", nullptr);
        return 127;
    });
    close(output[1]);
    const unique_fd_c reading(output[0]);
    EXPECT_NE(copy.wait(), 0);
    EXPECT_EQ(cli_read_all(reading.get()),
              "% /volatile/kept: File too large\nCouldn't copy file to /volatile/kept\n");
    EXPECT_EQ(sw.read("/volatile/kept"), "old\n");
}

TEST_F(copy_command, copies_the_configurations)
{
    sw.configure("vlan 5\n");
    EXPECT_EQ(run("copy run start"), "");
    // A configuration's copy is its owner's alone to read, also where it replaces a file.
    sw.write("/volatile/saved", "", 0644);
    run("copy startup-config /volatile/saved");
    EXPECT_THAT(sw.read("/volatile/saved"), HasSubstr("vlan 5"));
    run("copy run /volatile/saved");
    struct stat saved {};
    ASSERT_EQ(stat(cli_host_path("/volatile/saved").c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0600u);

    sw.write("/volatile/other", "vlan 6\n");
    EXPECT_THAT(run("copy /volatile/other start", false), HasSubstr("Canceled command"));
    EXPECT_THAT(run("copy /volatile/other start", true, "n\n"), HasSubstr("Replace startup-conf"));
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG), HasSubstr("vlan 5"));
    run("copy /volatile/other start", true, "\n");
    run("copy start run");
    run("copy run /volatile/");
    EXPECT_THAT(sw.read("/volatile/running-config"), testing::ContainsRegex("vlan 5.*6"));

    sw.write("/volatile/bad", "no such command\n");
    run("copy /volatile/bad run", false);
}

TEST_F(copy_command, says_why_it_refuses)
{
    sw.write("/volatile/empty", "");
    sw.write("/volatile/f", "text");
    const std::string deep = "/volatile/" + std::string(250, 'a') + '/' + std::string(250, 'b');
    sw.write(deep + "/x", "");
    const std::pair<std::string, const char*> cases[] = {
        {"run run", "% Cannot copy running-config to itself\n"},
        {"start start", "% Cannot copy startup-config to itself\n"},
        {"/volatile/absent run", "Invalid source file\n"},
        {"/volatile/empty /volatile/f", "% /volatile/empty is an empty file\n"},
        {"http://h/f /volatile", "Unsupported transfer scheme <http>\n"},
        {"/volatile/f usb:f", "Unsupported transfer scheme <usb>\n"},
        {"tftp://h/f usb:f", "Unsupported transfer scheme <usb>\nInvalid destination file\n"},
        {"/volatile/f /absent/f", "Couldn't copy file to /absent/f\n"},
        {"/volatile/f /volatile/absent/", "Couldn't copy file to /volatile/absent/\n"},
        {"/volatile/f /volatile/f/", "Couldn't copy file to /volatile/f/\n"},
        {"/volatile/f " + deep, "Destination file path too long\n"},
        {"/volatile /volatile/f", "Invalid source file\n"},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(run("copy " + arguments, false), message);
    // A path that ends in a slash names a directory, never a file to make.
    EXPECT_FALSE(sw.exists("/volatile/absent"));
    run("copy /volatile/f /volatile/f");
    EXPECT_EQ(sw.read("/volatile/f"), "text");
}

} // namespace
