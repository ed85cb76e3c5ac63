#include "cli_tparser/shell_api/parse_trees.h"

#include "cli_private/common/switches.h"
#include "cli_private/definitions/loader.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/process/spawn.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "cli_tparser/shell_api/startup_wait.h"
#include "platform/memory/segment.h"
#include "platform/runtime/component.h"
#include "platform/system/forced_mode.h"

#include <ctime>

#include <unistd.h>

int g_cli_no_clis_mode = 0;
int g_cli_no_smm_reason = CLI_NO_SMM_NONE;
int g_load_full_parse_tree = 0;
int g_cli_parsetree_only_mode = 0;

namespace {

constexpr size_t private_segment_size = size_t{4} << 20;
constexpr auto segment_wait = std::chrono::seconds(10);
constexpr auto server_wait = std::chrono::seconds(120);

bool is_forced()
{
    return g_cli_forced_mode || qel_forced_mode_check();
}

bool open_server_segment()
{
    return cli_smalloc_open(segment_id::server) != 0;
}

/// Builds a private segment and fills it. `announcement` may be empty.
bool build_private_trees(int reason, const char* announcement, bool with_features = false)
{
    if (!cli_smalloc_create_nosmm(segment_id::private_tree, private_segment_size, reason))
        return false;
    clis_c* server = clis_c::create();
    if (!server)
        return false;
    std::fputs(announcement, stdout);
    std::fflush(stdout);

    cli_unset_context_client();
    clis_load_command_files(*server);
    if (with_features)
        clis_load_feature_set_cli(*server);
    cli_set_context_client();
    // Nobody changes these trees, and the server's lock may not exist.
    server->locks_disabled = 1;
    server->parse_tree_ready = 1;
    g_cli_no_clis_mode = 1;
    return true;
}

void log_time(const char* event)
{
    const std::time_t now = std::time(nullptr);
    char text[32];
    loadtree_log("%s: %.24s\n", event, ctime_r(&now, text));
}

/// Null when the segment does not open.
const clis_c* open_line_card_state(segment_id segment)
{
    return cli_smalloc_open_nosmm(segment, CLI_NO_SMM_LINE_CARD)
               ? static_cast<const clis_c*>(cli_get_fixed_data(segment))
               : nullptr;
}

void wait_for_server(const char* waiter)
{
    const auto is_ready = [] { return clic_g.server() && clic_g.server()->parse_tree_ready; };
    if ((g_cli_no_clis_mode && g_cli_forced_mode) || is_ready())
        return;
    if (const startup_wait_c wait(waiter); cli_wait_until(server_wait, is_ready))
        return;
    if (!is_forced()) {
        std::printf("Could not communicate with the system. Terminating ...\n");
        std::exit(EXIT_FAILURE);
    }
    g_cli_no_clis_mode = 1;
}

} // namespace

int clic_setup_parsetree_sup()
{
    if (open_server_segment())
        return 1;
    // Where the segments' addresses could not be reserved, no segment will ever open.
    const bool hopeless = cli_segment_range_taken() != nullptr;
    if (!hopeless) {
        std::printf("System coming up. Please wait..\n");
        if (const startup_wait_c wait(__func__); cli_wait_until(segment_wait, open_server_segment))
            return 1;
    }
    std::printf("Couldn't open shared segment for cli server\n");
    if (hopeless || !is_forced())
        std::exit(EXIT_FAILURE);
    if (g_cli_forced_mode_bash) {
        clic_fork_exec({"/bin/bash"}, STDIN_FILENO, STDOUT_FILENO);
        std::exit(EXIT_FAILURE);
    }
    g_cli_no_smm_reason = CLI_NO_SMM_FALLBACK;
    if (build_private_trees(g_cli_no_smm_reason,
                            "Loading parse tree (SUP). Please be patient...\n"))
        return 1;
    std::printf("Parse tree memory create failed!\n");
    return 0;
}

int clic_setup_private_parsetree(int reason)
{
    const char* announcement = g_xmlin_mode ? "" : "Loading parse tree. Please be patient...\n";
    if (build_private_trees(reason, announcement, g_load_full_parse_tree))
        return 1;
    std::printf("Failed to allocate memory for parse tree\n");
    return 0;
}

int clic_setup_parsetree_lc()
{
    g_cli_no_clis_mode = 1;
    g_cli_no_smm_reason = CLI_NO_SMM_LINE_CARD;
    const clis_c* server = open_line_card_state(segment_id::server);
    const clis_c* own = open_line_card_state(segment_id::private_tree);
    // A tree that is not ready was left by a shell that ended while building it.
    const bool stale = (server && !server->parse_tree_ready) || (own && !own->parse_tree_ready);
    if (stale)
        loadtree_log("Parse tree need a re-parse\n");
    if (own && !stale && !g_cli_parsetree_only_mode)
        return 1;
    if (own && !cli_smalloc_unlink_line_card()) {
        loadtree_log("Shared memory unlink failed!\n");
        loadtree_log("Parse tree may not be up to date\n");
        if (open_line_card_state(segment_id::private_tree))
            return 1;
    }

    log_time("start");
    if (!build_private_trees(g_cli_no_smm_reason,
                             "Loading parse tree (LC). Please be patient...\n")) {
        std::printf("Shared memory create failed!\n");
        return 0;
    }
    log_time("end");
    if (open_line_card_state(segment_id::private_tree))
        return 1;
    std::printf("Couldn't open shared segment for cli server\n");
    return 0;
}

void clic_wait_for_clis_registration()
{
    wait_for_server(__func__);
}

void clic_wait_for_parsetree_ready()
{
    wait_for_server(__func__);
}

int clic_cleanup()
{
    const int saved = clic_g.save_nv_db();
    if (!saved) {
        const int error = errno;
        std::printf("%% Error saving %s\n%% %s\n", clic_g.edited_file.c_str(),
                    std::strerror(error));
    }
    // What still refers to definitions goes before they do.
    if (clic_g.is_initialised())
        clic_g.release_databases();
    cli_shutdown();
    if (g_cli_no_smm_reason != CLI_NO_SMM_NONE)
        cli_smalloc_close_nosmm(g_cli_no_smm_reason);
    else
        cli_smalloc_close();
    return saved;
}

void loadtree_log(const char*, ...) {}

void loadtree_log_zap() {}
