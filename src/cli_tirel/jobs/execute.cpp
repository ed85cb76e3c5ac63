#include "cli_tirel/jobs/execute.h"

#include "cli_private/common/scoped_value.h"
#include "cli_tirel/handlers/handler_run.h"
#include "cli_tirel/jobs/jobs.h"
#include "cli_tirel/session/session.h"
#include "platform/runtime/handler_process.h"
#include "platform/values/text.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the execution filter: bootstrap commands run, whatever their other attributes.
constexpr uint32_t filter_admits_bootstrap = 0x8000;

bool may_run(const eol_node_t& node)
{
    const bool bootstrap = node.has(attribute::bootstrap_cmd);
    if (g_cli_bootstrap_command_mode && !bootstrap)
        return false;
    const auto filter = static_cast<uint32_t>(g_cli_execution_filter);
    return filter == 0 || (node.flags & filter) ||
           (bootstrap && (filter & filter_admits_bootstrap));
}

int fork_action(const eol_node_t& node)
{
    const bool here =
        g_cli_context_server || node.has(attribute::dont_fork) || g_return_pairs_to_python;
    return here ? ACTION_NO_FORK : ACTION_FORK;
}

void run_keeping_terminal(tirel_job_t* job, bool restore_modes)
{
    g_cli_restore_terminal = restore_modes;
    const bool interactive = g_cli_execution_mode == 0;
    const bool saved = interactive && tcgetattr(STDOUT_FILENO, &g_shell_tmodes) == 0;

    tirel_launch_job_nested(job, 1);

    // A script may be running in the background, where the terminal is not its to take.
    if (interactive || job_handling)
        tirel_give_terminal(getpgrp());
    if (saved && g_cli_restore_terminal)
        tcsetattr(STDOUT_FILENO, TCSANOW, &g_shell_tmodes);
    for (FILE* stream : {stdout, stderr, stdin})
        std::fflush(stream);
}

int result_of(const tirel_process_t& process)
{
    tirel_set_eol_exit_status(process.status);
    if (process.pid < 0)
        return -1;
    if (!WIFSIGNALED(process.status))
        return WEXITSTATUS(process.status);
    tirel_log_eol_failed(&process);
    return WTERMSIG(process.status);
}

} // namespace

int get_prc_mode_from_path(const char* mode_path)
{
    if (mode_path && starts_with_ignoring_case(mode_path, "/exec/configure"))
        return QEL_MODE_CONFIG;
    if (mode_path && starts_with_ignoring_case(mode_path, "/exec"))
        return QEL_MODE_EXEC;
    return QEL_MODE_OTHER;
}

int tirel_execute_command(const eol_node_t* node, param_info_cpp_* block, int free_words,
                          const char* mode_path)
{
    // The commands that a handler runs in its turn overwrite g_eol_node.
    const eol_node_t handler = *node;
    if (block->mode == QEL_MODE_OTHER)
        block->mode = get_prc_mode_from_path(mode_path);
    if (!may_run(handler))
        return 0;

    tirel_job_t* job = tirel_add_job_entry();
    if (!job) {
        std::fputs("Could not create job entry.\n", stderr);
        return -1;
    }
    const scope_exit_c delete_job([&] { tirel_delete_job_entry(job, free_words); });
    const tirel_process_t* process =
        tirel_add_process_entry(job, &handler, block, 0, nullptr, fork_action(handler));
    if (!process) {
        std::fputs("Could not create process entry.\n", stderr);
        return -1;
    }
    run_keeping_terminal(job, !handler.has(attribute::dont_restore_term));
    return result_of(*process);
}
