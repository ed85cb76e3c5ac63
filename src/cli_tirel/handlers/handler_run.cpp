#include "cli_tirel/handlers/handler_run.h"

#include "cli_private/common/session_seam.h"
#include "cli_tirel/handlers/libraries.h"
#include "cli_tirel/jobs/jobs.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/shell_syslog.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/transport/zeq.h"
#include "platform/values/result_codes.h"
#include "qel/handler.h"

#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

int g_cli_eol_exit_status;

namespace {

void stop_for_debugger(const eol_node_t& node)
{
    std::printf("\n=== Stopping EOL function ===\n");
    std::printf("\nPerform following actions in gdb.\n");
    std::printf("\n1. Attach to process id [%d]", getpid());
    std::printf("\n2. Do a [kill -CONT %d] if you do not get the gdb prompt", getpid());
    std::printf("\n3. Put breakpoint on [%s]", node.funcid);
    std::printf("\n4. Execute continue at gdb prompt\n");
    std::printf("\n=============================\n");
    std::fflush(stdout);
    kill(getpid(), SIGSTOP);
}

bool range_members_failed()
{
    failed_ranges_* ranges = nullptr;
    int count = 0;
    qel_get_failed_ranges(&ranges, &count);
    return count != 0;
}

int account(int result, const param_info_cpp_& block)
{
    if ((result & QEL_RESULT_NO_ACCOUNTING) || block.no_accounting == 1) {
        CLI_TRACE(trace_bit::parsing, "No accounting record for result %d", result);
    } else if (const int accounted = accounting_log_command(result, 0); accounted != 0) {
        // Its 0 may only mean that it wrote nothing, so that never replaces a failure.
        result = accounted;
    }
    return result & ~QEL_RESULT_NO_ACCOUNTING;
}

} // namespace

int tirel_execute_eol_function(const eol_node_t* node, param_info_cpp_* block, int)
{
    if (!node->lib[0])
        return TIREL_EOL_NO_LIBRARY;
    const library_ptr library(tirel_lib_open(tirel_module_file(node->lib).c_str()));
    if (!library)
        return TIREL_EOL_NO_LIBRARY;
    auto* handler =
        reinterpret_cast<qel_handler_t*>(tirel_get_eol_symbol(library.get(), node->funcid));
    if (!handler)
        return TIREL_EOL_NO_FUNCTION;

    if (g_cli_debug_eol_mode == 1 && !node->has(attribute::dont_fork))
        stop_for_debugger(*node);
    if (block->zeq_handle < 1) {
        std::printf("ZEQ failure: %s\n", std::strerror(zeq_errno_get()));
        return TIREL_EOL_NO_TRANSPORT;
    }

    CLI_TRACE(trace_bit::handlers, "Calling %s of module %s", node->funcid, node->lib);
    int result = handler(block);
    if (const char* error = dlerror()) {
        std::printf("\nInternal error(%s) for module %s\n", error, node->lib);
        result = TIREL_EOL_LOADER_ERROR;
    }
    if (!g_cli_redirect_mode && range_members_failed())
        result = CLI_OK_SOME_FAILED;
    else
        result = account(result, *block);
    cmd_xml_end_transaction();
    return result;
}

int tirel_launch_eol(const eol_node_t* node, param_info_cpp_* block, int unused)
{
    return node ? tirel_execute_eol_function(node, block, unused) : 1;
}

void tirel_log_eol_failed(const tirel_process_t* process)
{
    if (!process || !process->at_node)
        return;
    const int signal = WTERMSIG(process->status);
    if (signal == 0 || signal == SIGINT || signal == SIGPIPE)
        return;
    std::fprintf(stderr, "Internal error during command execution (%d %x)\n", signal,
                 static_cast<unsigned>(process->status));
    tirel_generate_syslog(QELD_SYSLOG_EOL_ERR, process->at_node->funcid,
                          tirel_module_file(process->at_node->lib).c_str(), signal);
}

int tirel_set_eol_exit_status(int status)
{
    CLI_TRACE(trace_bit::handlers, "EOL function %s (%#x)",
              WIFSIGNALED(status) ? "ended by a signal"
              : status == 0       ? "exited normally"
                                  : "exited abnormally",
              static_cast<unsigned>(status));
    g_cli_eol_exit_status = status;
    return 0;
}

int tirel_get_eol_exit_status()
{
    return g_cli_eol_exit_status;
}

void tirel_debug_print_pinfo(const param_info_cpp_* block)
{
    const library_ptr library(tirel_lib_open("libqel.so"));
    if (!library)
        return;
    if (void* print = tirel_get_eol_symbol(library.get(), "print_pinfo"))
        reinterpret_cast<decltype(&print_pinfo)>(print)(block);
}
