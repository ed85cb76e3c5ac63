// Finding and running every "show debug ..." command of the grammar.
#include "cli_private/common/scoped_value.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/tool_commands.h"
#include "cli_tparser/process/spawn.h"
#include "cli_tparser/process/utilities.h"
#include "cli_tparser/session/clic.h"
#include "platform/aaa/static_role.h"
#include "platform/system/root.h"

#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* leading_words[] = {"show", "debug"};

// State of one walk. `path` holds the words from the root to the current node. `commands` is a
// set, so a command reached along two branches runs once, and the script is in alphabetical order.
struct walk_t {
    bool on_standby;
    std::vector<const pnode_c*> path = {};
    std::set<std::string> commands = {};
};

/// False when the walk must stop.
bool note_command(walk_t& walk, const command_token_data_c& command)
{
    // One such command ends the whole walk and not just its branch; the caller then runs nothing.
    if (walk.on_standby && command.has(attribute::active_card_only)) {
        std::printf("The command 'show debug' is not supported on standby\n"
                    "Please use 'show debug <comp>'\n");
        return false;
    }
    // Passed over, while the walk goes on: "show debug" itself, whose path has just two words,
    // commands handled by a component, and commands with a parameter, for which there is no value
    // to fill in.
    if (walk.path.size() <= std::size(leading_words) ||
        command.handler_kind == handler_kind_t::component ||
        !std::ranges::all_of(walk.path, &pnode_c::is_keyword))
        return true;
    // The words "show", "debug" and "x" give "show debug x " with a blank at the end, then a
    // newline, which makes it one line of the script.
    std::string line;
    for (const pnode_c* word : walk.path)
        (line += word->name.view()) += ' ';
    // The text is sought anywhere in the line, so a word such as "events" keeps a command out as
    // well.
    if (line.find("event") == std::string::npos)
        walk.commands.insert(line + '\n');
    return true;
}

// Goes through the grammar depth first, and returns false as soon as note_command() does, which
// ends the calls above it too.
bool clic_collect_show_debug_cmds(walk_t& walk, pnode_c& node)
{
    if (const command_token_data_c* command = node.command())
        return note_command(walk, *command);
    const size_t depth = walk.path.size();
    pnode_ptrs_c adjacent;
    node.add_adjacent(&adjacent);
    for (pnode_c* next : adjacent) {
        // At depth 0 just "show" is followed and at depth 1 just "debug"; from depth 2 on any word
        // will do. A node that is already on the path is skipped, or a grammar that loops back
        // would never end.
        if ((depth < std::size(leading_words) && !next->is_named(leading_words[depth])) ||
            std::ranges::find(walk.path, next) != walk.path.end())
            continue;
        // The node that ends a command is no word of it, so it is visited without joining the
        // path.
        if (!next->is_command_end())
            walk.path.push_back(next);
        if (!clic_collect_show_debug_cmds(walk, *next))
            return false;
        // Cuts the path back for the next neighbor, and works whether or not a node was added
        // above.
        walk.path.resize(depth);
    }
    return true;
}

int run_script(const std::string& script, bool unfiltered)
{
    char name[CLIC_TMPNAM_SIZE];
    if (!clic_tmpnam(name)) {
        std::printf("Coudn't open %s\n", "a file in /tmp");
        return CLI_ERROR;
    }
    const std::string path = cli_host_path(name);
    // Set up before the file is opened, so a failed write removes it too.
    const scope_exit_c remove([&] { unlink(path.c_str()); });
    // Without O_CREAT the file has to exist already, made by clic_tmpnam(), and O_NOFOLLOW refuses
    // a link in its place. The descriptor is closed at the end of this statement, before the shell
    // reads the script.
    if (const unique_fd_c file(open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
        !file || !cli_write_all(file.get(), script)) {
        std::printf("Coudn't open %s\n", name);
        return CLI_ERROR;
    }

    // Option 32: a command that the user's role forbids is passed over in silence.
    const clic_argv_t shell{clic_g.program_path("/orva/bin/qel"), "-f", path, "-o", "32"};
    // Text still in the buffer would otherwise appear after the output of the child process.
    std::fflush(stdout);
    // The filter drops lines containing "show debug " or "echo", which are the script's own
    // commands when they show up in the output.
    if (unfiltered)
        clic_fork_exec(shell, STDIN_FILENO, STDOUT_FILENO);
    else
        clic_fork_exec_pipe(shell, {"grep", "-v", "-e", "show debug ", "-e", "echo"});
    return CLI_OK;
}

} // namespace

int clic_get_show_debug_cmdlist(int unfiltered)
{
    clis_c* server = clic_g.server();
    mode_c* mode = server ? server->mode_tree.find_mode(mode_path::exec) : nullptr;
    // Covers both a missing server and a grammar without the exec mode.
    if (!mode) {
        std::printf("Couldn't file mode /exec\n");
        return CLI_ERROR;
    }
    pnode_c& root = mode->get_parse_tree()->root;
    if (root.next.count() == 0) {
        std::printf("Couldn't find parse tree for /exec\n");
        return CLI_ERROR;
    }

    walk_t walk{.on_standby = server->sup_state == SUP_STATE_STANDBY};
    // CLI_OK, because the user has already been told why the walk stopped.
    if (!clic_collect_show_debug_cmds(walk, root))
        return CLI_OK;
    std::string script;
    for (const std::string& command : walk.commands)
        script += command;
    // The closing echo makes the script end with an empty line, and it is the whole script when no
    // command was found.
    return run_script(script + "echo\n", unfiltered != 0);
}

int cmd_get_show_debug_cmdlist(int unfiltered)
{
    return clic_get_show_debug_cmdlist(unfiltered);
}
