// The benchmark: prints one table of speeds and sizes beside their targets.
#include "bench/measure.h"
#include "bench/parts.h"
#include "platform/system/files.h"
#include "platform/values/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

using arguments_t = std::vector<std::string>;

constexpr char USAGE[] =
    R"(usage: qel-bench [--small] [PART...]        parts: compile parse shell config growth paste
       qel-bench --parse DIRECTORY FILE     match FILE's lines with DIRECTORY's definitions
       qel-bench --write DIRECTORY          write the workload, bench.cli and lines.txt, there
)";

// With one repeat, each median is simply the one measurement.
constexpr scale_t small_scale{.first_words = 2,
                              .lines = 300,
                              .short_list = 40,
                              .long_list = 200,
                              .pasted_ports = 10,
                              .repeats = 1};

struct part_t {
    std::string_view name;
    void (*measure)(const scale_t&);
};

// Parts run in this order, whatever the order on the command line, and a part named twice runs
// once. The type of `measure` picks the overload of `measure_parsing` that takes only a scale.
constexpr part_t parts[] = {{"compile", measure_compiling}, {"parse", measure_parsing},
                            {"shell", measure_shell},       {"config", measure_configuration},
                            {"growth", measure_growth},     {"paste", measure_pasting}};

// The file is read before the heading is printed, so an unreadable one leaves no empty table. A
// directory that does not exist makes `canonical` throw, which `main` reports like any other
// failure.
void parse_files(const std::string& directory, const std::string& file)
{
    const std::optional<std::string> text = cli_read_file(file);
    require(text.has_value(), "cannot read " + file);
    const auto lines = text_split(*text, "\r\n");
    print_heading();
    measure_parsing({}, std::filesystem::canonical(directory), {lines.begin(), lines.end()});
}

void write_workload(const std::string& directory)
{
    const scale_t scale;
    // The chain stops at the first step that fails, and the directory comes before the files in
    // it. The two files are in the form that `--parse` reads.
    require(cli_make_directories(directory) &&
                cli_replace_file(directory + "/bench.cli", make_definitions(scale.first_words)) &&
                cli_replace_file(directory + "/lines.txt", text_of(make_lines(scale))),
            "cannot write in " + directory);
}

void run_parts(arguments_t names)
{
    // `erase` gives the number of words it removed, so this both finds the switch and leaves only
    // the names of parts. That is why `names` is taken by value.
    const scale_t scale = std::erase(names, "--small") ? small_scale : scale_t{};
    // All names are checked before any part runs, so a misspelt last one does not waste the work
    // of the others. `--parse` or `--write` with the wrong number of arguments also ends here, as
    // an unknown argument.
    for (const std::string& name : names)
        require(std::ranges::count(parts, name, &part_t::name) > 0,
                "unknown argument " + name + "\n" + USAGE);
    print_heading();
    for (const part_t& part : parts)
        if (names.empty() || std::ranges::count(names, part.name) > 0)
            part.measure(scale);

    // Stays 0 if the system cannot tell the load.
    double load = 0;
    getloadavg(&load, 1);
    std::printf("\n%u processors, load average %.1f\n", std::thread::hardware_concurrency(), load);
}

} // namespace

int main(int argc, char** argv)
{
    const arguments_t arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 3 && arguments[0] == "--parse")
            parse_files(arguments[1], arguments[2]);
        else if (arguments.size() == 2 && arguments[0] == "--write")
            write_workload(arguments[1]);
        else
            run_parts(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qel-bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
    // A switch looks at its services' logs as it stops, and says what it found there.
    if (testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) {
        // Checked after the parts have returned, when the switches they held as local objects have
        // been destroyed. The table may be complete by then, but the exit status still tells of
        // the failure.
        std::fprintf(stderr, "qel-bench: a switch did not stop cleanly\n");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
