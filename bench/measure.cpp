/*
 * Measures work by two clocks and prints the results as rows of a table. `cost_of` takes one
 * measurement in seconds, and `median_of` repeats a measurement and picks the middle. The rate,
 * time and ratio printers convert such costs to the unit of their row and pass them down to one
 * function, which compares the elapsed figure with the target. Failures anywhere are thrown by
 * `require`, so no row is printed from work that failed.
 */
#include "bench/measure.h"

#include "platform/system/files.h"
#include "platform/values/text.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <sys/resource.h>

namespace {

double seconds_on(clockid_t clock)
{
    timespec now{};
    require(clock_gettime(clock, &now) == 0, "cannot read a clock");
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The system counts a child here only once it has ended and been waited for. Work that starts a
// program must therefore wait for it, or its time is lost; processes that keep running have to be
// named in `services`.
double cpu_seconds(const std::vector<pid_t>& services)
{
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    double total = seconds_on(CLOCK_PROCESS_CPUTIME_ID);
    for (const timeval& time : {children.ru_utime, children.ru_stime})
        total += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    for (const pid_t pid : services) {
        clockid_t clock;
        require(clock_getcpuclockid(pid, &clock) == 0, "a service has ended");
        total += seconds_on(clock);
    }
    return total;
}

std::string figure_text(double figure, const char* unit)
{
    // Keeps about three digits: 123.4 gives 123, 12.34 gives 12.3 and 1.234 gives 1.23.
    return text_format("%.*f %s", figure >= 100 ? 0 : figure >= 10 ? 1 : 2, figure, unit);
}

void print_cells(const std::string& what, const std::string& measured, const std::string& cpu,
                 const std::string& target, const std::string& ratio)
{
    std::printf("| %-52s | %15s | %15s | %18s | %12s |\n", what.c_str(), measured.c_str(),
                cpu.c_str(), target.c_str(), ratio.c_str());
    // Shows each row while later parts still run, and leaves no buffered text for a forked child
    // to inherit.
    std::fflush(stdout);
}

void print_figures(const std::string& what, const char* unit, double figure, const std::string& cpu,
                   target_t target)
{
    if (target.kind == target_t::none)
        return print_cells(what, figure_text(figure, unit), cpu, "", "");
    // The last column is figure over target for both kinds, so its good side differs: 450,000
    // against at least 300,000 is "1.50 met", while 600 against at most 500 is "1.20 MISSED".
    const bool at_least = target.kind == target_t::at_least;
    const bool met = at_least ? figure >= target.value : figure <= target.value;
    print_cells(what, figure_text(figure, unit), cpu,
                text_format("%s %g %s", at_least ? ">=" : "<=", target.value, unit),
                text_format("%.2f %s", figure / target.value, met ? "met" : "MISSED"));
}

} // namespace

cost_t cost_of(const std::function<void()>& work, const std::vector<pid_t>& services)
{
    // The processor time is read outside the elapsed interval, so asking for the services' clocks
    // does not lengthen it.
    const double cpu = cpu_seconds(services);
    const double start = seconds_on(CLOCK_MONOTONIC);
    work();
    const double end = seconds_on(CLOCK_MONOTONIC);
    return {end - start, cpu_seconds(services) - cpu};
}

// `count` must be at least 1. `measure` is called exactly that many times, which callers with
// state of their own rely on. An even count takes the upper middle: of 4, the third smallest.
cost_t median_of(int count, const std::function<cost_t()>& measure)
{
    std::vector<double> elapsed, cpu;
    for (int i = 0; i < count; ++i) {
        const cost_t cost = measure();
        elapsed.push_back(cost.elapsed);
        cpu.push_back(cost.cpu);
    }
    std::ranges::sort(elapsed);
    std::ranges::sort(cpu);
    return {elapsed[count / 2], cpu[count / 2]};
}

double private_memory_of(pid_t pid)
{
    constexpr std::string_view field = "Anonymous:";
    // An unreadable file becomes empty text, which then fails the search for the field. The figure
    // is in kB, and `stod` skips the spaces before it and stops at the unit.
    const std::string text = cli_read_file(text_format("/proc/%d/smaps_rollup", pid)).value_or("");
    const size_t place = text.find(field);
    require(place != text.npos, "cannot read a process's memory figures");
    return std::stod(text.substr(place + field.size())) * KIB;
}

void print_heading()
{
    print_cells("what", "measured", "by CPU time", "target", "of target");
    print_cells("---", "---:", "---:", "---:", "---:");
}

void print_row(const std::string& what, const char* unit, cost_t figures, target_t target)
{
    print_figures(what, unit, figures.elapsed, figure_text(figures.cpu, unit), target);
}

void print_row(const std::string& what, const char* unit, double figure, target_t target)
{
    print_figures(what, unit, figure, "", target);
}

void print_rate(const std::string& what, cost_t each, target_t target)
{
    // A cost of 20 microseconds a line becomes 50,000 lines a second.
    print_row(what, "/s", cost_t{1 / each.elapsed, 1 / each.cpu}, target);
}

void print_time(const std::string& what, cost_t cost, target_t target)
{
    print_row(what, "ms", cost / 1e-3, target);
}

void print_ratio(const std::string& what, cost_t cost, cost_t base, target_t target)
{
    // Each time is divided by its own kind, but only the elapsed ratio is held against the target.
    print_row(what, "x", cost_t{cost.elapsed / base.elapsed, cost.cpu / base.cpu}, target);
}

void require(bool condition, const std::string& otherwise)
{
    if (!condition)
        throw std::runtime_error(otherwise);
}
