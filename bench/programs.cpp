// Lines through the real shell, server and component, with role checks and accounting on.
#include "bench/measure.h"
#include "bench/parts.h"
#include "bench/round_trip.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/test_switch.h"

#include <algorithm>
#include <list>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr char CONFIGURE[] = "configure terminal\n";
constexpr target_t half_a_second{target_t::at_most, 500};
constexpr size_t filling_shells = 6;

constexpr char SORTED_LIST_DEFINITION[] = R"(component demo;
command "bench_route";
    mode "/exec/configure";
    syntax "[no] bench-route <network>";
    keyword no "Negate a command or set its defaults";
    keyword bench-route "An entry of a sorted list";
    ipprefix <network> "The network";
    key <network>;
end;
)";

// Counts line ends, so a last line without one is not counted.
size_t count_lines(std::string_view text)
{
    return static_cast<size_t>(std::ranges::count(text, '\n'));
}

/// Its user is no administrator, so that every line is checked against a rule of a role.
class bench_switch_c : public test_switch_c {
public:
    // The base comes first, then `m_services`, which needs the processes to be running, and last
    // this body. The rule names the effective user, since the programs run here are started by it.
    explicit bench_switch_c(std::string_view definitions) : test_switch_c(definitions)
    {
        const passwd* user = getpwuid(geteuid());
        require(user != nullptr, "cannot name the user");
        write("/orva/etc/aaa.rules",
              text_format("role bench\n  permit *\n  write-files\nuser %s bench privilege 15\n",
                          user->pw_name));
    }

    /// Runs a program that must succeed, and keeps what it printed in `output`.
    cost_t run(const std::vector<std::string>& argv)
    {
        program_result_t result;
        // Only the program's run is timed; checking and keeping its output come after. The
        // processor time includes the services, where much of a line's work may be done.
        const cost_t cost = cost_of([&] { result = run_program(argv); }, m_services);
        require(result.status == 0,
                argv[0] + " failed: " + (result.errors + result.output).substr(0, 500));
        output = std::move(result.output);
        return cost;
    }

    // Afterwards `output` holds what the last run printed.
    cost_t run(int repeats, const std::vector<std::string>& argv)
    {
        return median_of(repeats, [&] { return run(argv); });
    }

    /// The cost of each of the lines, which `qel -f` runs after those of `opening`.
    cost_t feed(const std::string& opening, std::span<const std::string> lines)
    {
        // The file is written before the clock starts. The shell's start and the opening lines are
        // within the cost and are spread over `lines`, which must not be empty.
        return run({"qel", "-f", file("lines", opening + text_of(lines))}) / lines.size();
    }

    /// Feeds the lines in `batches` parts, and gives the median cost of a line.
    cost_t feed(const std::string& opening, std::span<const std::string> lines, int batches)
    {
        // Each call takes an equal share of what is left and counts `batches` down, so no line is
        // fed twice: 10 lines in 3 batches go as 3, 3 and 4. `median_of` has its own copy of the
        // count. There must be at least as many lines as batches, or a batch would be empty.
        return median_of(batches, [&] {
            const auto batch = lines.first(lines.size() / batches--);
            lines = lines.subspan(batch.size());
            return feed(opening, batch);
        });
    }

    /// Applies lines that are not timed. Several shells at once keep the server from waiting.
    void fill(const std::string& opening, std::span<const std::string> lines) const
    {
        std::list<child_process_c> shells;
        // Divides by the shells still to start, so the last takes all that remains: 100 lines go
        // as 16, 16, 17, 17, 17 and 17. Each file repeats the opening, because every shell has to
        // enter the mode for itself.
        for (size_t left = filling_shells; left > 0; --left) {
            const auto part = lines.first(lines.size() / left);
            lines = lines.subspan(part.size());
            const std::string path = file("part" + std::to_string(left), opening + text_of(part));
            shells.emplace_back([&] { return run_program({"qel", "-f", path}).status; });
        }
        // Waiting begins only when all the shells have been started, or they would run one after
        // another. On return all the lines have been applied.
        for (child_process_c& shell : shells)
            require(shell.wait() == 0, "a list could not be filled");
    }

    /// Writes a file, and gives its path on the host.
    std::string file(const std::string& name, std::string_view contents) const
    {
        // A file of the same name is replaced, so names must differ among files that are in use
        // together.
        write("/tmp/" + name, contents);
        return cli_host_path("/tmp/" + name);
    }

    std::string output;

private:
    // Taken once, when the switch is made. If one of these processes ends, the next measurement
    // throws instead of leaving its time out.
    std::vector<pid_t> m_services{pid_of("qeld"), pid_of("clis"), pid_of("demo")};
};

/// Of a shell that has run the lines and waits for more.
double shell_memory(const std::string& lines)
{
    int input[2], output[2];
    // Close-on-exec keeps the shell from inheriting the parent's ends. The copies that `dup2`
    // makes do not carry the flag, so its standard input and output stay open.
    require(pipe2(input, O_CLOEXEC) == 0 && pipe2(output, O_CLOEXEC) == 0, "cannot make pipes");
    const unique_fd_c shell_input(input[0]), to_shell(input[1]), from_shell(output[0]);
    unique_fd_c shell_output(output[1]);
    const child_process_c shell([&] {
        dup2(shell_input.get(), STDIN_FILENO);
        dup2(shell_output.get(), STDOUT_FILENO);
        return execl(program_path("qel").c_str(), "qel", nullptr);
    });
    // With this end still open in the parent, a shell that died would leave the read below waiting
    // for ever instead of giving it an end of file.
    shell_output.reset();
    char first = 0;
    // The `r` of "ready" must be the first byte, so the earlier lines may print nothing. Its
    // arrival shows that the shell has got through them, and `to_shell` is still open, so the
    // shell waits for input while its memory is read.
    require(cli_write_all(to_shell.get(), lines + "echo ready\n") &&
                read(from_shell.get(), &first, 1) == 1 && first == 'r',
            "the shell did not run its lines");
    return private_memory_of(shell.pid());
}

void measure_one_shell(const scale_t& scale, const std::string& grammar,
                       std::string_view definitions)
{
    bench_switch_c sw(definitions);
    // A start is short beside the other work, so it is run ten times as often as `repeats` says.
    print_time("qel -c from start to exit, " + grammar,
               sw.run(10 * scale.repeats, {"qel", "-c", "pwd"}), {target_t::at_most, 15});
    print_row("a shell's private memory, " + grammar, "MiB",
              shell_memory(std::string(CONFIGURE) + "hostname bench\nend\n") / MIB,
              {target_t::at_most, 4});
}

void measure_verifying(const scale_t& scale, bench_switch_c& sw, const lines_t& lines)
{
    const std::string opening = std::string("terminal verify-only\n") + CONFIGURE;
    // Every repeat can feed the same lines, unlike in `measure_applying`, where each line is fed
    // once.
    print_rate("lines of qel -f, verify-only",
               median_of(scale.repeats, [&] { return sw.feed(opening, lines); }),
               {target_t::at_least, 100'000});
}

void measure_applying(const scale_t& scale, bench_switch_c& sw, const lines_t& lines)
{
    // Read before the first line is applied. The same figure is read again at the end, and the
    // growth is divided by all the lines, which holds because the batches together feed each line
    // once.
    const double memory = private_memory_of(sw.pid_of("clis"));
    const cost_t applied = sw.feed(CONFIGURE, lines, scale.repeats);
    const cost_t bare =
        median_of(scale.repeats, [&] { return bare_round_trip(lines.size() / 10); });
    print_rate("lines of qel -f, applied and recorded", applied);
    print_rate("bare two-hop round trips", bare);
    // Costs are times, so bare over applied gives the ratio of the rates. With 20 microseconds
    // bare and 30 applied it is 0.67; the target lets an applied line take twice as long as a bare
    // trip.
    print_ratio("applied lines per bare round trip", bare, applied, {target_t::at_least, 0.5});
    print_row("the server's memory per recorded line", "KiB",
              (private_memory_of(sw.pid_of("clis")) - memory) / lines.size() / KIB,
              {target_t::at_most, 1});
}

void measure_listing(const scale_t& scale, bench_switch_c& sw)
{
    const cost_t shown = sw.run(scale.repeats, {"qel", "-c", "show running-config"});
    // Must come before the next run, which replaces `output`. The configuration may hold lines
    // besides those fed, hence "at least".
    require(count_lines(sw.output) >= scale.lines, "lines are missing from the configuration");
    print_time(text_format("show running-config, %zu lines", scale.lines), shown, half_a_second);
    print_time("write memory", sw.run(scale.repeats, {"qel", "-c", "write memory"}), half_a_second);
}

void measure_comparing(const scale_t& scale, bench_switch_c& sw)
{
    const std::string config = sw.running_config();
    std::string edited;
    size_t number = 0;
    for (const std::string_view line : text_split(config, "\n"))
        if (++number % 100 != 0)
            edited.append(line) += '\n';

    const std::string whole = sw.file("whole", config);
    const std::string most = sw.file("most", edited);
    const std::string empty = sw.file("empty", "");
    // `run` demands exit status 0, so here cdiff has to end with 0 for files that differ too.
    print_time("cdiff, 1% of the lines differ", sw.run(scale.repeats, {"cdiff", whole, most}),
               half_a_second);
    print_time("cdiff, every line added", sw.run(scale.repeats, {"cdiff", empty, whole}),
               half_a_second);
    print_time("cdiff, every line removed", sw.run(scale.repeats, {"cdiff", whole, empty}),
               half_a_second);
}

/// Times the lines that take a list past its short length, and those that take it past its long
/// one.
void measure_list(const scale_t& scale, const std::string& kind, const std::string& opening,
                  std::string_view word)
{
    bench_switch_c sw(SORTED_LIST_DEFINITION);
    const size_t timed = scale.short_list;
    // The list reaches half a timed stretch beyond the long length, so that both stretches are
    // centred on the length they stand for.
    const lines_t list = make_list(word, scale.long_list + timed / 2);
    const std::span<const std::string> lines(list);
    size_t applied = 0;
    const auto cost_at = [&](size_t length) {
        const size_t start = length - timed / 2;
        sw.fill(opening, lines.subspan(applied, start - applied));
        applied = start + timed;
        return sw.feed(opening, lines.subspan(start, timed), scale.repeats);
    };
    // The short length has to come first: both calls extend the same list, and `applied` only
    // moves forward.
    const cost_t when_short = cost_at(scale.short_list);
    const cost_t when_long = cost_at(scale.long_list);
    // Guards against a good ratio from lines that were dropped on the way.
    require(count_lines(sw.running_config()) >= list.size(), "lines are missing from the list");
    print_ratio(text_format("a line at %zu against %zu, %s list", scale.long_list, scale.short_list,
                            kind.c_str()),
                when_long, when_short, {target_t::at_most, 1.5});
}

} // namespace

void measure_shell(const scale_t& scale)
{
    // Each call makes a switch of its own and stops it on return, so the two grammars never run
    // side by side.
    measure_one_shell(scale, "shipped grammar", {});
    measure_one_shell(scale, "large grammar", make_definitions(scale.first_words));
}

void measure_configuration(const scale_t& scale)
{
    bench_switch_c sw(make_definitions(scale.first_words));
    const lines_t lines = make_lines(scale);
    // Listing and comparing read the configuration that applying leaves behind, so applying must
    // come before them.
    measure_verifying(scale, sw, lines);
    measure_applying(scale, sw, lines);
    measure_listing(scale, sw);
    measure_comparing(scale, sw);
}

void measure_growth(const scale_t& scale)
{
    measure_list(scale, "sorted", CONFIGURE, "bench-route");
    // An access list has a mode of its own, so its opening line goes into every file that is fed
    // or used for filling.
    measure_list(scale, "ordered", std::string(CONFIGURE) + "access-list bench\n", "permit");
}
