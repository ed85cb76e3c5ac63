#include "programs/qel/session.h"

#include "cli_private/dispatch/history_groups.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/vlan_batch.h"
#include "cli_tirel/daemon/notifications.h"
#include "cli_tirel/jobs/execute.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/shell_api/parse_trees.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/aaa/accounting_log.h"
#include "platform/aaa/identity.h"
#include "platform/aaa/role_check.h"
#include "platform/editor/editor.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/memory/segment.h"
#include "platform/runtime/component.h"
#include "platform/system/files.h"
#include "platform/system/root.h"

#include <utility>

#include <poll.h>
#include <unistd.h>

namespace {

syslog_facility_t shell_facility{"qel", LOG_LOCAL7, LOG_INFO};

/// The semaphore of the VLAN lines. A lock on a file that all shells share orders their batches;
/// a semaphore in such a file, which any of them could cut short under the others, would be no
/// safer than the shell that means the least good. So each shell has its own. Null on failure.
sem_t* open_vlan_semaphore()
{
    static sem_t own;
    static const bool made = sem_init(&own, 0, 1) == 0;
    return made ? &own : nullptr;
}

bool start_library(session_kind_t kind, int handle, const std::string& user)
{
    const char* tty = ttyname(STDIN_FILENO);
    const std::string terminal = tty ? tty : "none";
    const std::string session_id = !tty                                ? "batch"
                                   : terminal.starts_with("/dev/pts/") ? tty + std::strlen("/dev/")
                                                                       : "console";
    if (kind == session_kind_t::private_tree)
        g_cli_no_smm_reason = CLI_NO_SMM_PRIVATE_TREE;
    if (kind == session_kind_t::line_card && !clic_setup_parsetree_lc())
        return false;
    const auto init = kind == session_kind_t::supervisor ? qel_tamber_init : qel_tamber_init_lc;
    return init(handle, CMD_OUTPUT_TEXT, user.c_str(), session_id.c_str(), terminal.c_str()) >= 0;
}

} // namespace

session_c::session_c(session_kind_t kind, qel_exec_mode_ mode, int options, GetLine* editor)
    : m_interactive(mode == QEL_EXEC_INTERACTIVE)
{
    hulvet_sys_facility = &shell_facility;
    gl_in_lib = editor;
    set_gl_in_libtparser(editor);
    qel_tamber_set_execution_mode(mode, editor);
    qel_tamber_init_shell();
    tirel_set_pagination(mode == QEL_EXEC_INTERACTIVE);
    tirel_set_roles_checking(1);
    tirel_set_generic_option(options);
    qel_internal_q_handle = std::max(m_handle.get(), 0);

    const std::string user = aaa_user_name(geteuid());
    m_started = start_library(kind, m_handle.get(), user);
    if (!m_started)
        return;
    qel_tamber_set_user_info(user.c_str(), role_user_is_admin(),
                             static_cast<int>(cli_user_static_role));
    qel_tamber_set_working_dir("bootflash", "/bootflash", URI_BOOTFLASH);
    if (chdir(cli_host_path("/tmp").c_str()) != 0)
        cli_debug_history("sys: Couldn't change to /tmp %s", std::strerror(errno));
    init_aaa_authorization();
    set_config_cmd_done_handler(aaa_accounting_log);
    vlan_mutex = open_vlan_semaphore();
    g_cli_config_batch_exec_bypass = 0;
}

session_c::~session_c()
{
    close();
}

bool session_c::close()
{
    if (!std::exchange(m_started, false))
        return true;
    // Leaving the modes sends what they have held back, whatever interrupted the last line.
    qel_tamber_cancel_input();
    const bool sent = qel_tamber_exec_cmd(nullptr) == CLI_OK;
    cli_cleanup();
    return clic_cleanup() && sent;
}

int session_c::request_fd()
{
    return cli_component_g.handle;
}

void session_c::serve() const
{
    pollfd sources[] = {{notification_fd(), POLLIN, 0}, {request_fd(), POLLIN, 0}};
    if (poll(sources, std::size(sources), 0) <= 0)
        return;
    if (sources[0].revents)
        while (const auto message = zeq_receive(m_handle.get(), {.timeout = cli_duration_t{}}))
            qel_handle_cli_config_updates(m_handle.get(), message.get());
    if (sources[1].revents)
        cli_serve_pending();
}

void session_c::serve_before_line() const
{
    constexpr std::chrono::milliseconds serving_interval{1};
    const uint64_t sent = zeq_messages_sent();
    const auto now = std::chrono::steady_clock::now();
    if (sent == m_sent_when_served && now - m_served_at < serving_interval)
        return;
    serve();
    m_sent_when_served = zeq_messages_sent();
    m_served_at = now;
}

int session_c::run(const char* line) const
{
    if (m_interactive)
        serve();
    else
        serve_before_line();
    return g_ret_code = qel_tamber_exec_cmd(line);
}

int session_c::run_file_line(const char* line, bool goes_on) const
{
    if (m_interactive)
        serve();
    else
        serve_before_line();
    return g_ret_code = qel_tamber_exec_file_line(line, goes_on);
}
