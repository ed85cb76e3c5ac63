// cdiff FROM TO [-desc FROM_LABEL TO_LABEL]: prints the commands that turn the configuration in
// the file FROM into that in TO. It needs the command definitions of the running switch.
#include "cli_private/common/host_util.h"
#include "cli_private/modes/server_state.h"
#include "cli_tirel/session/matching.h"
#include "platform/memory/segment.h"
#include "platform/system/files.h"
#include "programs/cdiff/difference.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

namespace {

enum exit_code_t { differences = 0, no_differences = 1, trouble = 2 };

std::string read_configuration(const std::string& path)
{
    std::optional<std::string> text = cli_read_file(path);
    if (!text)
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    return std::move(*text);
}

clis_c& attach_definitions()
{
    clis_c* const server = cli_smalloc_open(segment_id::server) ? cli_get_server() : nullptr;
    if (!server || server->version != CLIS_LAYOUT_VERSION || !server->parse_tree_ready)
        throw std::runtime_error("the CLI server's command definitions are not available");
    tirel_prepare_matching();
    return *server;
}

exit_code_t compare(const std::vector<std::string>& args)
{
    const bool described = args.size() == 5 && args[2] == "-desc";
    if (args.size() != 2 && !described)
        throw std::runtime_error("usage: cdiff FROM TO [-desc FROM_LABEL TO_LABEL]");

    const std::string from = read_configuration(args[0]);
    const std::string to = read_configuration(args[1]);
    // Freeing the records one by one would cost a tenth of the run, which ends next.
    static comparison_c* const comparison = new comparison_c(attach_definitions(), from, to);
    const std::string commands = comparison->commands();

    std::string heading;
    if (described)
        heading = (commands.empty() ? "! No changes from " : "! Changes from ") + args[3] + " to " +
                  args[4] + "\n";
    if (!cli_write_all(STDOUT_FILENO, heading) || !cli_write_all(STDOUT_FILENO, commands))
        throw std::runtime_error(std::string("cannot write: ") + std::strerror(errno));
    return commands.empty() ? no_differences : differences;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return compare({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cdiff: %s\n", error.what());
        return trouble;
    }
}
