// jux: the system manager's component. It delivers messages to the terminals of the switch's
// shells.

#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/modes/server_state.h"
#include "platform/aaa/identity.h"
#include "platform/memory/segment.h"
#include "platform/runtime/component.h"
#include "platform/runtime/tty_message.h"
#include "platform/system/files.h"
#include "platform/system/user_input.h"
#include "platform/values/text.h"

#include <filesystem>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists the process numbers of the registered shells from the state that the server keeps in
// shared memory. The list is empty when that state or a lock on it cannot be had.
std::vector<uint32_t> shell_processes()
{
    // A stale mapping is closed first, so that the open below attaches anew.
    if (cli_smalloc_is_stale())
        cli_smalloc_close();
    auto* state =
        static_cast<clis_c*>(cli_smalloc_open(segment_id::server) ? cli_get_fixed_data() : nullptr);
    std::vector<uint32_t> processes;
    wrq_lock_t* handle = nullptr;
    if (!state || !state->create_lock(0, &handle))
        return processes;
    {
        // The inner block ends the read lock before its handle is destroyed.
        const server_read_lock_c lock(*state, handle);
        for (const comp_tag_c* tag : state->comp_tags)
            if (tag->get_name() == CLI_CLIENT_COMPONENT)
                processes.push_back(tag->get_epid());
    }
    state->destroy_lock(handle);
    return processes;
}

/// The user of each terminal that a shell reads from.
std::map<std::string, std::string> terminals_in_use()
{
    std::map<std::string, std::string> terminals;
    for (const uint32_t pid : shell_processes()) {
        const std::string process = text_format("/proc/%u", pid);
        // A shell may exit after it was listed. The error code keeps that from throwing, and the
        // empty path it leaves is no terminal.
        std::error_code gone;
        const std::string device = std::filesystem::read_symlink(process + "/fd/0", gone);
        const bool is_terminal = device.starts_with("/dev/pts/") ||
                                 device.starts_with("/dev/tty") || device == "/dev/console";
        // The owner of the process directory stands for the shell's user. If several shells read
        // from one terminal, the first one found names its user.
        if (struct stat status; is_terminal && stat(process.c_str(), &status) == 0)
            terminals.emplace(device, aaa_user_name(status.st_uid));
    }
    return terminals;
}

/// The first serial port is the console, and the others are the auxiliary ports.
bool is_addressed(const tlv_ptrs_c& args, const std::string& device, const std::string& user)
{
    // The first of these arguments that is present decides alone; the name counts only when no
    // number and no "all" was given.
    const int line = qel_util_vty_session_id_get(device.c_str());
    const bool is_console = device == "/dev/console" || device == "/dev/ttyS0";
    int32_t number = 0;
    if (args.get_integer("<vty-num>", &number))
        return line > 0 && line - 1 == number;
    if (args.get_integer("<line>", &number))
        return number == 0 ? is_console : line == number;
    if (args.get_integer("<con-num>", &number))
        return number == 0 && is_console;
    // Auxiliary port 0 is /dev/ttyS1, since ttyS0 is the console.
    if (args.get_integer("<aux-num>", &number))
        return device == text_format("/dev/ttyS%u", static_cast<uint32_t>(number) + 1);
    return args.find("all") || user == args.string_or("<name>");
}

/// Without control characters, which would let the sender work another user's terminal. The line
/// ends are those of a terminal that an editor has in raw mode.
std::string for_terminal(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        if (c == '\n')
            shown += "\r\n";
        else
            shown += (c >= ' ' && c <= '~') || c == '\t' ? c : '?';
    }
    return shown;
}

bool deliver(const std::string& device, std::string_view text)
{
    // A terminal that nobody reads must not hold us up.
    const unique_fd_c terminal(open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // The descriptor closes on every return. O_NOCTTY keeps the opened terminal from becoming this
    // process's controlling one.
    return terminal && isatty(terminal.get()) && cli_write_all(terminal.get(), text);
}

int tty_write(_cli_data_t* data, void*)
{
    const tlv_ptrs_c& args = data->args;
    const char* message = args.string_or("<msg>", nullptr);
    // The filter runs over the finished text, so the sender's name and terminal are cleaned along
    // with the message.
    const std::string text =
        message ? for_terminal(text_format("\n*** Message from %s on %s ***\n%s\n",
                                           args.string_or(field::session_username),
                                           args.string_or(field::tty_name), message))
                : "";
    bool reached = false;
    for (const auto& [device, user] : terminals_in_use())
        reached |= is_addressed(args, device, user) && deliver(device, text);
    // One terminal reached is enough for success, even if others failed.
    if (reached)
        return CLI_OK;
    data->reply.set(field::error_string, "% No such terminal can be reached\n");
    return CLI_ERROR;
}

} // namespace

int main()
{
    if (const int result = cli_init(CLI_SYSTEM_MANAGER_COMPONENT, "", 0); result != CLI_OK) {
        std::fprintf(stderr, "jux: cannot register with the CLI server (%d)\n", result);
        return EXIT_FAILURE;
    }
    // The handler is registered before the component reports ready, so that it is in place when
    // requests may arrive.
    cli_register_cmd(CLI_TTY_WRITE_REQUEST, tty_write, nullptr);
    cli_ready(CLI_SYSTEM_MANAGER_COMPONENT, "");
    cli_main_loop();
    cli_shutdown();
    return EXIT_SUCCESS;
}
