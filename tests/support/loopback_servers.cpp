/*
 * Runs real FTP, TFTP and SSH servers as child processes for tests. The base constructor picks a
 * free loopback port and makes the served directory; each derived constructor then passes the port
 * on through the root and calls `start`. That call waits until the kernel lists the port, so a
 * client may connect as soon as the constructor returns.
 */
#include "tests/support/loopback_servers.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/test_switch.h"

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// With `-c`, Python's `sys.argv[0]` is "-c", so the slice gives just the five values passed by
// ftp_server_c. The login is logged before it is checked, so refused ones appear too. The short
// timeout keeps a refused login from holding up the test.
constexpr char ftp_program[] = R"(
import sys
from pyftpdlib import authorizers, handlers, servers
address, port, directory, password, log = sys.argv[1:]
class Users(authorizers.DummyAuthorizer):
    def validate_authentication(self, user, given, handler):
        with open(log, "a") as file:
            print(user, given, file=file)
        super().validate_authentication(user, given, handler)
users = Users()
users.add_user("tester", password, directory, perm="elrw")
users.add_anonymous(directory)
handlers.FTPHandler.authorizer = users
handlers.FTPHandler.auth_failed_timeout = 0.001
servers.FTPServer((address, int(port)), handlers.FTPHandler).serve_forever()
)";

/// 0 when the address is not this machine's.
int free_port(const std::string& address, int type)
{
    // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. If the
    // address cannot be resolved or bound, the result is 0. The socket closes on return, which
    // leaves the port for the server.
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), "0", nullptr, &found) != 0)
        return 0;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> place(found, freeaddrinfo);
    const unique_fd_c fd(socket(place->ai_family, type, 0));
    char port[NI_MAXSERV] = "0";
    if (bind(fd.get(), place->ai_addr, place->ai_addrlen) == 0 &&
        getsockname(fd.get(), place->ai_addr, &place->ai_addrlen) == 0)
        getnameinfo(place->ai_addr, place->ai_addrlen, nullptr, 0, port, sizeof port,
                    NI_NUMERICSERV);
    return std::atoi(port);
}

// Asks the kernel, since a probe of our own could take the port from the server.
bool is_served(const std::string& address, int type, int port)
{
    // A colon marks IPv6, which selects tcp6 or udp6 in place of tcp or udp.
    const bool ipv6 = address.find(':') != address.npos, stream = type == SOCK_STREAM;
    std::ifstream table(text_format("/proc/net/%s%s", stream ? "tcp" : "udp", ipv6 ? "6" : ""));
    for (std::string line; std::getline(table, line);) {
        // Field 1 is the local address and port in hexadecimal: port 8080 ends in ":1F90". Field 3
        // is the state, where 0A means listening. UDP has no such state, so a bound port is
        // enough.
        const auto fields = text_split(line, " ");
        if (fields[1].ends_with(text_format(":%04X", port)) && (!stream || fields[3] == "0A"))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> loopback_addresses()
{
    if (free_port("::1", SOCK_STREAM) == 0)
        return {"127.0.0.1"};
    return {"127.0.0.1", "::1"};
}

// The port is looked up with `m_address`, as the parameter has been moved from by then. This
// relies on `m_address` being declared before `m_port`.
loopback_server_c::loopback_server_c(std::string address, int type)
    : m_address(std::move(address)), m_type(type), m_port(free_port(m_address, type))
{
    cli_make_directories(cli_host_path(files));
}

void loopback_server_c::start(const std::vector<std::string>& argv)
{
    const std::string log = cli_host_path("/var/log/server");
    m_process = std::make_unique<child_process_c>([&] {
        // The kernel kills the server when the thread that started it ends, so a crashed test does
        // not leave it running. The setting lasts across execv.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Output goes to a log in the root, which the exception below quotes if the server never
        // gets its port.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        std::vector<char*> words;
        for (const std::string& word : argv)
            words.push_back(const_cast<char*>(word.c_str()));
        // execv needs a null pointer after the last word.
        words.push_back(nullptr);
        execv(words[0], words.data());
        // Reached only when execv fails. Standard error is already the log, so the reason ends up
        // there.
        std::perror(words[0]);
        return 1;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!is_served(m_address, m_type, m_port)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(argv[0] +
                                     " did not start: " + cli_read_file(log).value_or(""));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ftp_server_c::ftp_server_c(const temp_root_c& root, const std::string& address)
    : loopback_server_c(address, SOCK_STREAM)
{
    root.set("ftp_port", std::to_string(port()));
    // The values after the program must keep the order in which it unpacks them: address, port,
    // directory, password, log.
    start({"/usr/bin/python3", "-c", ftp_program, address, std::to_string(port()),
           cli_host_path(files), password, cli_host_path("/var/log/ftp")});
}

tftp_server_c::tftp_server_c(const temp_root_c& root) : loopback_server_c("127.0.0.1", SOCK_DGRAM)
{
    root.set("tftp_port", std::to_string(port()));
    // Without forking, the process that `start` made is the server itself. Naming the current user
    // and group keeps it under the account that runs the test.
    start({"/usr/sbin/atftpd", "--daemon", "--no-fork", "--logfile", "-", "--bind-address",
           "127.0.0.1", "--port", std::to_string(port()), "--user", ssh_server_c::user(), "--group",
           getgrgid(getegid())->gr_name, cli_host_path(files)});
}

ssh_server_c::ssh_server_c(const temp_root_c& root, const std::string& address)
    : loopback_server_c(address, SOCK_STREAM), m_search_path(std::getenv("PATH"))
{
    const std::string home = cli_host_path("/ssh"), key = home + "/key";
    // One key pair serves both as the host key and as the user's login key. StrictModes is off
    // because sshd would otherwise check the owners and modes along the key's path. The brackets
    // separate an IPv6 address from its port, as in [::1]:2222.
    root.write("/ssh/server",
               text_format("HostKey %s\nAuthorizedKeysFile %s.pub\nStrictModes no\nPidFile none\n"
                           "PasswordAuthentication no\nSubsystem sftp internal-sftp\n"
                           "ListenAddress [%s]:%d\nSetEnv HOME=%s\n",
                           key.c_str(), key.c_str(), address.c_str(), port(), home.c_str()));
    // BatchMode makes a failed login end with an error instead of a prompt, and the null
    // known-hosts file means no host key is remembered between tests.
    root.write("/ssh/client",
               text_format("Port %d\nIdentityFile %s\nIdentitiesOnly yes\nBatchMode yes\n"
                           "StrictHostKeyChecking no\nUserKnownHostsFile /dev/null\n"
                           "LogLevel ERROR\nKexAlgorithms curve25519-sha256\n",
                           port(), key.c_str()));
    // The wrappers call the programs by full path, since a bare name would find the wrapper again
    // once PATH has changed.
    for (const std::string program : {"ssh", "scp"})
        root.write("/ssh/" + program,
                   "#!/bin/sh\nexec /usr/bin/" + program + " -F " + home + "/client \"$@\"\n",
                   0755);
    // The key must exist before sshd starts, because its configuration names it as the host key.
    run_program({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key});
    // The superuser's sshd insists on this empty directory, which its service would make.
    if (geteuid() == 0)
        cli_make_directories("/run/sshd");
    // `-D` keeps sshd in the foreground as the child itself, and `-e` sends its messages to
    // standard error, hence to the server log.
    start({"/usr/sbin/sshd", "-D", "-e", "-f", home + "/server"});
    setenv("PATH", (home + ':' + m_search_path).c_str(), 1);
}

// Puts back the PATH saved at construction. With several of these objects, the last one made must
// go first, since it saved a PATH that already held the earlier one's directory.
ssh_server_c::~ssh_server_c()
{
    setenv("PATH", m_search_path.c_str(), 1);
}

std::string ssh_server_c::user()
{
    return getpwuid(geteuid())->pw_name;
}
