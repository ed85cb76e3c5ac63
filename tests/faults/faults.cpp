#include "tests/faults/faults.h"

#include "platform/runtime/component.h"
#include "platform/values/text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

const char FAULT_DEFINITIONS[] = R"(component demo;
command "generation"; mode "/exec/configure"; syntax "generation <n>";
    keyword generation "One line"; integer <n> "Number"; end;
command "item"; mode "/exec/configure"; syntax "[no] item <n>"; keyword no "Negate";
    keyword item "Many lines"; integer <n> "Number"; key <n>; end;
command "colour"; mode "/exec"; syntax "colour <name>";
    keyword colour "Run-time names"; string <name> "Name" dynamic "colours"; end;
)";

int sized(int small, int full)
{
    return std::getenv("QEL_FULL_SIZE") ? full : small;
}

std::string numbered(const char* pattern, int first, int count)
{
    const std::string_view text = pattern;
    const size_t at = text.find("%d");
    std::string lines;
    for (int number = first; number < first + count; ++number)
        lines.append(text.substr(0, at)).append(std::to_string(number)).append(text.substr(at + 2));
    return lines;
}

size_t occurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

int change_colour(token_action action, const std::string& name)
{
    return cli_change_dynamic_token({action, "colours", name.c_str()});
}

int register_and_vanish(const char* name)
{
    const auto registers = [name]() -> int { _exit(cli_init(name, "", 0) == CLI_OK ? 0 : 1); };
    return child_process_c(registers).wait() == 0 ? CLI_OK : CLI_ERROR;
}

bool lists_tag(const test_switch_c& sw, const char* name)
{
    return sw.shell("show cli tags").output.find(std::string(name) + " \n") != std::string::npos;
}

namespace {

/// Starts a shell, and gives the other end of its input in `input`.
child_process_c start_shell(unique_fd_c& input, int output)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("can't make a socket pair");
    input = unique_fd_c(ends[0]);
    const unique_fd_c theirs(ends[1]);
    return child_process_c([&] {
        dup2(theirs.get(), STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        return execl(program_path("qel").c_str(), "qel", nullptr);
    });
}

} // namespace

background_shell_c::background_shell_c(int output)
    : m_printed(memfd_create("printed", MFD_CLOEXEC)),
      m_process(start_shell(m_input, output < 0 ? m_printed.get() : output))
{
}

void background_shell_c::send(std::string_view lines) const
{
    for (ssize_t sent = 0; sent >= 0 && !(lines = lines.substr(sent)).empty();)
        sent = ::send(m_input.get(), lines.data(), lines.size(), MSG_NOSIGNAL);
}

bool background_shell_c::catches_up()
{
    const std::string mark = "mark" + std::to_string(++m_marks) + "\n";
    send("echo " + mark);
    return cli_wait_until(std::chrono::minutes(2), [&] { return printed().ends_with(mark); });
}

int background_shell_c::finish()
{
    shutdown(m_input.get(), SHUT_WR);
    return m_process.wait();
}

std::string background_shell_c::printed() const
{
    return cli_read_file("/proc/self/fd/" + std::to_string(m_printed.get())).value_or("");
}
