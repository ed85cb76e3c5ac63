#include "platform/transport/address.h"

#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/values/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zeq {
namespace {

constexpr zeq_sap_t DYNAMIC = 0x4000'0000;

std::string directory_of(zeq_sap_t sap)
{
    return cli_root() + (is_dynamic(sap) ? "/var/run/zeq/open" : "/var/run/zeq");
}

std::string path_of(zeq_sap_t sap)
{
    return directory_of(sap) + "/" + std::to_string(sap);
}

std::string subscriptions_of(uint32_t opcode)
{
    return directory_of(DYNAMIC) + "/opcode-" + std::to_string(opcode);
}

/// Calls `bind` or `connect`. A path too long for a socket address goes by way of its directory's
/// descriptor.
int with_address(int (*call)(int, const sockaddr*, socklen_t), int socket, zeq_sap_t sap)
{
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = ""};
    std::string path = path_of(sap);
    unique_fd_c directory;
    if (path.size() >= sizeof address.sun_path) {
        directory.reset(open(directory_of(sap).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!directory)
            return -1;
        path = text_format("/proc/self/fd/%d/%d", directory.get(), sap);
    }
    set_text_field(address.sun_path, path);
    return call(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

unique_fd_c new_socket()
{
    return above_standard_streams(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

} // namespace

zeq_sap_t new_dynamic_sap()
{
    static_assert(DYNAMIC_SAPS_OF_A_PROCESS == 256);
    static uint8_t serial = 0;
    return DYNAMIC | getpid() << 8 | serial++;
}

bool is_dynamic(zeq_sap_t sap)
{
    return (sap & DYNAMIC) != 0;
}

unique_fd_c listen_at(zeq_sap_t sap)
{
    // Only the switch's users add names there, each removing only their own.
    cli_make_users_directory(directory_of(DYNAMIC));
    // What stands at the name may be anyone's: a link or a file is not followed, and one that
    // cannot be removed leaves the name in use.
    const std::string path = path_of(sap);
    if (struct stat found{}; lstat(path.c_str(), &found) == 0) {
        if ((S_ISSOCK(found.st_mode) && (connect_to(sap) || errno == EAGAIN)) ||
            (unlink(path.c_str()) != 0 && errno != ENOENT)) {
            errno = EADDRINUSE;
            return {};
        }
    }

    // Anybody may connect: it is for the receiver to judge the sender's credentials.
    unique_fd_c socket = new_socket();
    if (!socket || with_address(bind, socket.get(), sap) != 0 || chmod(path.c_str(), 0666) != 0 ||
        listen(socket.get(), SOMAXCONN) != 0)
        return {};
    return socket;
}

unique_fd_c connect_to(zeq_sap_t sap)
{
    unique_fd_c socket = new_socket();
    if (socket && with_address(connect, socket.get(), sap) == 0)
        return socket;
    if (errno == ENOENT)
        errno = ECONNREFUSED;
    return {};
}

void remove_access_point(zeq_sap_t sap)
{
    unlink(path_of(sap).c_str());
}

bool add_subscriber(uint32_t opcode, zeq_sap_t sap)
{
    const std::string directory = subscriptions_of(opcode);
    const auto add = [&, entry = directory + "/" + std::to_string(sap)] {
        return link(path_of(sap).c_str(), entry.c_str()) == 0 || errno == EEXIST;
    };
    // The first of the users to subscribe makes the folder, and so owns it.
    return add() || (cli_make_users_directory(directory), add());
}

void remove_subscriber(uint32_t opcode, zeq_sap_t sap)
{
    unlink((subscriptions_of(opcode) + "/" + std::to_string(sap)).c_str());
}

std::vector<zeq_sap_t> subscribers_of(uint32_t opcode)
{
    std::vector<zeq_sap_t> saps;
    if (DIR* directory = opendir(subscriptions_of(opcode).c_str())) {
        while (const dirent* entry = readdir(directory))
            if (const auto sap = text_to_number<zeq_sap_t>(entry->d_name))
                saps.push_back(*sap);
        closedir(directory);
    }
    return saps;
}

unique_fd_c above_standard_streams(int fd)
{
    unique_fd_c owned(fd);
    if (owned && fd <= STDERR_FILENO)
        owned.reset(fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    return owned;
}

} // namespace zeq

bool zeq_sap_belongs_to(zeq_sap_t sap, pid_t pid)
{
    return zeq::is_dynamic(sap) && (sap & ~zeq::DYNAMIC) >> 8 == pid;
}
