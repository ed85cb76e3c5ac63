// A configuration pasted into a shell on a terminal, beside the same lines piped into one.
#include "bench/measure.h"
#include "bench/parts.h"
#include "platform/system/files.h"
#include "platform/values/text.h"
#include "tests/support/test_switch.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t ports_per_slot = 125;
constexpr int patience_ms = 120'000;

std::string port_name(size_t port)
{
    return text_format("ethernet%zu/%zu", port / ports_per_slot + 1, port % ports_per_slot + 1);
}

std::string port_record(size_t port)
{
    return text_format("interface %s\n description port %zu uplink\n", port_name(port).c_str(),
                       port + 1);
}

/// Every port's interface and its description, after the line that enters configuration mode.
std::string configuration_of(size_t ports)
{
    std::string text = "configure terminal\n";
    for (size_t port = 0; port < ports; ++port)
        text += port_record(port);
    return text;
}

/// Types all of the input at once into a shell on a pseudo-terminal, as a paste does, and reads
/// what the terminal shows until the shell ends.
void paste(const std::string& input, unsigned short columns)
{
    int master = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    require(pid >= 0, "cannot open a pseudo-terminal");
    if (pid == 0) {
        setenv("TERM", "vt100", 1);
        execl(program_path("qel").c_str(), "qel", nullptr);
        _exit(127);
    }
    const unique_fd_c terminal(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    size_t sent = 0;
    for (;;) {
        const auto wanted = static_cast<short>(POLLIN | (sent < input.size() ? POLLOUT : 0));
        pollfd ends{master, wanted, 0};
        require(poll(&ends, 1, patience_ms) == 1, "the pasting shell hangs");
        if (ends.revents & POLLOUT) {
            const ssize_t written =
                write(master, input.data() + sent, std::min<size_t>(input.size() - sent, 4096));
            sent += written > 0 ? static_cast<size_t>(written) : 0;
        }
        if (ends.revents & (POLLIN | POLLHUP | POLLERR)) {
            char shown[64 * 1024];
            // The end of the shell closes the terminal: EIO.
            if (read(master, shown, sizeof shown) <= 0 && errno != EAGAIN && errno != EINTR)
                break;
        }
    }
    int status = 0;
    require(waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0,
            "the pasting shell failed");
}

void require_each_port_once(const std::string& config, size_t ports)
{
    const auto count = [&](std::string_view text) {
        size_t found = 0;
        for (size_t at = config.find(text); at != config.npos; at = config.find(text, at + 1))
            ++found;
        return found;
    };
    require(count("interface ethernet") == ports && count(" description ") == ports,
            "the configuration does not hold each port once");
    for (size_t port = 0; port < ports; ++port)
        require(count(port_record(port)) == 1, "a port or its description is missing");
}

} // namespace

void measure_pasting(const scale_t& scale)
{
    const size_t ports = scale.pasted_ports;
    test_switch_c sw(test_switch_c::stopped_t{});
    std::string inventory = "mgmt0";
    for (size_t slot = 1; slot <= (ports + ports_per_slot - 1) / ports_per_slot; ++slot)
        inventory += text_format(", ethernet%zu/1-%zu", slot, ports_per_slot);
    sw.set("interfaces", inventory);
    sw.start();
    const std::vector<pid_t> services{sw.pid_of("qeld"), sw.pid_of("clis")};
    const std::string lines = configuration_of(ports);
    const size_t count = static_cast<size_t>(std::ranges::count(lines, '\n'));
    // A paste is as fast on a narrow screen, where lines reach its edge, and under a prompt of
    // characters beyond ASCII.
    const struct {
        const char* what;
        unsigned short columns;
        const char* first_line;
    } layouts[] = {
        {"", 80, ""},
        {", 40 columns", 40, ""},
        {", a prompt beyond ASCII", 80, "terminal prompt text \u65e5\u672c\u00e9>\n"},
    };
    for (const auto& layout : layouts) {
        const std::string input = layout.first_line + lines + "end\nexit\n";
        const auto pipe_in = [&] {
            require(run_program({"qel"}, input).status == 0, "the piped shell failed");
        };
        // Once untimed, so that every timed run replaces the records that the others made.
        pipe_in();

        std::vector<cost_t> piped, pasted;
        for (int run = 0; run < scale.repeats; ++run) {
            piped.push_back(cost_of(pipe_in, services));
            pasted.push_back(cost_of([&] { paste(input, layout.columns); }, services));
        }
        require_each_port_once(sw.running_config(), ports);
        const auto median = [](std::vector<cost_t>& costs) {
            return median_of(static_cast<int>(costs.size()), [&] {
                const cost_t cost = costs.back();
                costs.pop_back();
                return cost;
            });
        };
        const cost_t piped_median = median(piped), pasted_median = median(pasted);
        print_time(text_format("%zu lines piped into qel%s", count, layout.what), piped_median);
        print_time(text_format("%zu lines pasted into qel on a terminal%s", count, layout.what),
                   pasted_median);
        print_ratio(std::string("a pasted line per piped line") + layout.what, pasted_median,
                    piped_median, {target_t::at_most, 3});
    }
}
