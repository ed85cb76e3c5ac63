// Compiling, matching and help, without any other process.
#include "bench/measure.h"
#include "bench/parts.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/definitions/cli_read_commands_file.h"
#include "cli_private/definitions/loader.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/definitions_fixture.h"

#include <algorithm>

namespace {

constexpr size_t help_requests = 5000;

/// A segment in a temporary root, with the shipped modes and the definitions of one directory.
class grammar_c {
public:
    // The body writes the shipped modes file into the temporary root before it loads anything.
    // Only the load itself is timed, so copying the file and creating the segment stay out of
    // `compiling`.
    explicit grammar_c(const std::string& directory)
    {
        m_root.write(std::string(CLI_DEFINITION_DIR) + "/modes.cfg",
                     cli_read_file(cli_install_dir() + "/share/qel/definitions/modes.cfg").value());
        // This list is global and outlives a grammar. Without the clearing, a second grammar in
        // this process would start with the names that the first one left.
        g_cli_loaded_files.clear();
        server = cli_smalloc_create() ? clis_c::create() : nullptr;
        require(server, "cannot create a segment");
        const scoped_value_c as_server(g_cli_context_server, true);
        compiling = cost_of([&] {
            require(clis_load_command_files(*server, {directory}) == 0,
                    "the definitions have errors");
        });
        // Reached only after a load without errors, since `require` throws otherwise.
        server->parse_tree_ready = 1;
    }
    // Ends the segment, so `server` must not be used after this. The body runs before `m_root` is
    // destroyed.
    ~grammar_c() { cli_smalloc_close(); }

    clis_c* server;
    cost_t compiling;

private:
    temp_root_c m_root;
};

/// A directory that holds the workload's definitions.
struct definitions_t {
    explicit definitions_t(size_t first_words)
    {
        root.write("/bench/bench.cli", make_definitions(first_words));
    }

    // Members are initialised in order of declaration, so the root exists before `directory` asks
    // for a host path in it.
    temp_root_c root;
    std::string directory = cli_host_path("/bench");
};

// One context serves all the lines and is reset before each. A pass over all the lines is timed as
// a whole and divided afterwards: 3000 lines in 10 ms are just 300,000 a second.
void measure_matching(const scale_t& scale, clis_c& server, const lines_t& lines)
{
    parse_context_c context(&server);
    const auto match_all = [&] {
        for (const std::string& line : lines) {
            context.reset(line.c_str());
            // The condition is tested here, not passed to `require`, because the message would
            // then be built for every line within the timed work.
            if (!server.mode_tree.get_command(context, mode_path::configure, line.c_str()) ||
                context.count() == 0)
                require(false, "no command of configuration mode matches: " + line);
        }
    };
    const cost_t cost = median_of(scale.repeats, [&] { return cost_of(match_all); });
    print_rate("lines matched in process", cost / lines.size(), {target_t::at_least, 300'000});
}

/// Asks for help or completion at every depth of the lines, the empty line included.
void measure_help(clis_c& server, const lines_t& lines)
{
    test_mode_stack_c stack(mode_path::configure);
    std::vector<double> elapsed, cpu;
    size_t candidates = 0;
    for (size_t i = 0; i < std::min(help_requests, lines.size()); ++i) {
        // The length grows by one every two requests and wraps after the whole line. For a line of
        // 20 characters, request 10 types 5 of them and request 50 types 25 % 21 = 4.
        const std::string typed = lines[i].substr(0, i / 2 % (lines[i].size() + 1));
        const cost_t cost = cost_of([&] {
            parse_context_c context(&server);
            context.reset(typed.c_str());
            context.interactive = true;
            context.help_kind = i % 2 ? '?' : '\t';
            help_label_ptrs_c labels;
            server.mode_tree.get_command_complete(context, stack, typed.c_str(), labels);
            labels.sort();
            candidates += std::distance(labels.begin(), labels.end());
        });
        elapsed.push_back(cost.elapsed);
        cpu.push_back(cost.cpu);
    }
    require(candidates > 0, "help found nothing");
    std::ranges::sort(elapsed);
    std::ranges::sort(cpu);
    // 5000 requests give place 4950. The place is always inside the list, as an empty one has
    // already failed the check for candidates. The two times are sorted apart, so they may come
    // from different requests.
    const size_t place = elapsed.size() * 99 / 100;
    print_time("candidates for ? or Tab, 99th percentile", {elapsed[place], cpu[place]},
               {target_t::at_most, 1});
}

} // namespace

void measure_compiling(const scale_t& scale)
{
    size_t segment = 0;
    const auto compile = [&](size_t first_words) {
        const definitions_t definitions(first_words);
        return median_of(scale.repeats, [&] {
            // Each repeat builds a new segment and closes it on return, so the size must be read
            // while the grammar still lives.
            const grammar_c grammar(definitions.directory);
            segment = cli_get_segment_size();
            return grammar.compiling;
        });
    };
    // The double size goes first, because `segment` keeps the size from the last run and the row
    // below reports it for the single size.
    const cost_t twice = compile(2 * scale.first_words);
    const cost_t once = compile(scale.first_words);
    print_time(text_format("compiling %zu commands", scale.commands()), once,
               {target_t::at_most, 500});
    // Cost in proportion to the number of commands would give 2, and cost that grows with its
    // square would give 4.
    print_ratio("compiling twice as many", twice, once, {target_t::at_most, 2.3});
    print_row(text_format("the segment for %zu commands", scale.commands()), "MiB", segment / MIB,
              {target_t::at_most, 40});
}

void measure_parsing(const scale_t& scale)
{
    // The temporary definitions live until the call returns, and so does their directory.
    measure_parsing(scale, definitions_t(scale.first_words).directory, make_lines(scale));
}

void measure_parsing(const scale_t& scale, const std::string& directory, const lines_t& lines)
{
    // The rate divides by the number of lines, and the percentile needs at least one request.
    require(!lines.empty(), "there are no lines");
    const grammar_c grammar(directory);
    tirel_install_platform_interface_table();
    measure_matching(scale, *grammar.server, lines);
    measure_help(*grammar.server, lines);
}
