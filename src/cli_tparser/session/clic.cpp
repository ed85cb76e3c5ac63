#include "cli_tparser/session/clic.h"

#include "cli_private/common/session_seam.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tparser/session/jux_api.h"
#include "cli_tparser/session/matchers.h"
#include "platform/aaa/authorization.h"
#include "platform/aaa/identity.h"
#include "platform/aaa/static_role.h"
#include "platform/log/syslog.h"
#include "platform/runtime/component.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/system/l3vm.h"
#include "platform/system/syserr.h"

#include <sys/ioctl.h>
#include <unistd.h>

clic_c clic_g;

namespace {

constexpr cc_t control(char letter)
{
    return static_cast<cc_t>(letter - 'A' + 1);
}

} // namespace

clic_c::clic_c()
{
    idle_timer.set_clic(this);
}

clic_c::~clic_c()
{
    if (!m_initialised || m_no_cleanup || m_pid != getpid())
        return;
    if (!user.aaa_authenticated) {
        clic_jux_api_stop_acct_cmd(user.accounting_id, user.name.c_str(), "", user.privilege,
                                   JUX_ACCT_SESSION, std::time(nullptr));
        clic_jux_api_setup_close(terminal.name.c_str());
    }
    stop_background_work();
    l3vm_api_close();
}

void clic_c::stop_background_work()
{
    monitors.kill_all();
    idle_timer.cancel();
}

void clic_c::setup_user()
{
    if (dreft_puid_set(user.name))
        return;
    std::fputs("Failed to retrieve user id\n", stderr);
    std::exit(EXIT_FAILURE);
}

int clic_c::init_base(const char* program_directory)
{
    m_send_dispatcher.reset(new (std::nothrow)
                                clic_command_dispatcher_c(*this, send_match_g, send_rec_g));
    m_edit_dispatcher.reset(new (std::nothrow)
                                clic_command_dispatcher_c(*this, edit_match_g, edit_rec_g));
    if (!m_send_dispatcher || !m_edit_dispatcher) {
        CLI_ERROR_NO_MEMORY_LEFT();
        return 0;
    }
    use_send_dispatcher();
    m_send_dispatcher->set_typed_input(1);
    m_send_dispatcher->set_component_wait(true);
    m_edit_dispatcher->set_typed_input(1);
    m_edit_dispatcher->set_proxying(false);
    m_edit_dispatcher->build_local_iib_cache();

    const char* tty = ttyname(STDIN_FILENO);
    terminal.name = tty ? tty : "/dev/unknown";
    if (user.name.empty())
        user.name = getuid() == 0 ? "root" : "none";
    user.is_root = user.name == "root";
    user.privilege = aaa_user_session_privilege(user.name);

    add_msg_xtra_string("_CLI_TTY_NAME_FIELD", terminal.name.c_str());
    m_program_directory = program_directory;
    m_pid = getpid();
    setup_winch();
    init_route_context();
    cli_set_more_output(clic_more_output);
    return 1;
}

void clic_c::setup_tty()
{
    if (!isatty(STDIN_FILENO)) {
        terminal.length = 0;
        return;
    }
    if (tcgetattr(STDIN_FILENO, &terminal.saved_attributes) != 0) {
        std::printf("Failed to get terminal attributes\n");
        return;
    }
    termios& session = terminal.session_attributes = terminal.saved_attributes;
    session.c_lflag |= ICANON | ISIG | ECHO;
    session.c_cc[VINTR] = control('C');
    session.c_cc[VERASE] = control('H');
    session.c_cc[VKILL] = control('U');
    session.c_cc[VEOF] = _POSIX_VDISABLE;
    session.c_cc[VSUSP] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &session);
}

void clic_c::setup_winch()
{
    winsize size{};
    if (terminal.length != 0 && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col != 0) {
        terminal.length = size.ws_row;
        terminal.width = size.ws_col;
    }
}

void clic_c::set_cooked(bool on)
{
    if (on == m_uncooked_attributes.has_value())
        return;
    if (!on) {
        tcsetattr(STDIN_FILENO, TCSANOW, &*m_uncooked_attributes);
        m_uncooked_attributes.reset();
    } else if (termios current{}; tcgetattr(STDIN_FILENO, &current) == 0) {
        m_uncooked_attributes = current;
        // A session that never set its terminal up has no attributes of its own.
        termios cooked =
            terminal.session_attributes.c_lflag ? terminal.session_attributes : current;
        cooked.c_cc[VEOF] = control('D');
        tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
    }
}

bool clic_c::is_console_root_login() const
{
    return user.name == "root" && (terminal.name == "/dev/con" || terminal.name == "/dev/com1");
}

const char* clic_c::tty_basename() const
{
    return terminal.name.c_str() + (terminal.name.rfind('/') + 1);
}

void clic_c::update_idle_time()
{
    unsigned timeout = idle_timer.timeout();
    if (user.aaa_authenticated || !clic_jux_api_get_timeout(terminal.name.c_str(), &timeout))
        return;
    if (idle_timer.is_running()) {
        idle_timer.reset();
        idle_timer.start(timeout);
    } else {
        idle_timer.update_timer(timeout);
    }
}

void clic_c::run()
{
    update_idle_time();
    idle_timer.restart();
    if (m_exit_requested)
        return;
    get_prompt();
    wrq_sched_yield();
    if (!is_interrupted())
        switch_to_exec_mode();
}

int clic_c::parse_tree_ready() const
{
    if (!m_server)
        return 0;
    // Every line comes through here; only the wait for the flag needs the lock.
    if (m_server->parse_tree_ready)
        return 1;
    const bool locked = m_server->acquire_lock(clis_c::read_side, m_lock);
    const int ready = m_server->parse_tree_ready != 0;
    if (locked)
        m_server->release_lock(clis_c::read_side, m_lock);
    return ready;
}

void clic_c::init_context(parse_context_c& context) const
{
    context.privilege = user.privilege;
    context.lists = server_lists_of(*m_server);
    context.lists.abbreviation_aliases = &m_server->abbreviation_aliases;
    context.lists.line_aliases = &m_server->line_aliases;
    context.resolve_names = m_server->get_dns_lookup() && settings.domain_lookup;
}

void clic_c::add_msg_xtra_string(const char* name, const char* value)
{
    if (name && value)
        for (auto* dispatcher : {m_send_dispatcher.get(), m_edit_dispatcher.get()})
            dispatcher->get_msg_xtra().add(name, value);
}

void clic_c::set_msg_xtra_string(const char* name, const char* value)
{
    if (name && value)
        for (auto* dispatcher : {m_send_dispatcher.get(), m_edit_dispatcher.get()})
            dispatcher->get_msg_xtra().set(name, value);
}

void clic_c::set_msg_xtra_int(const char* name, int value)
{
    if (name)
        for (auto* dispatcher : {m_send_dispatcher.get(), m_edit_dispatcher.get()})
            dispatcher->get_msg_xtra().set(name, value);
}

void clic_c::set_route_context_id(const char* vrf)
{
    m_route_context = vrf;
    set_msg_xtra_string("_CLI_ROUTE_CONTEXT_FIELD", m_route_context.c_str());
}

const char* clic_c::get_mode_name() const
{
    return m_dispatcher ? m_dispatcher->get_mode_name() : mode_path::exec;
}

int clic_c::get_history_id() const
{
    return std::strstr(get_mode_name(), mode_path::configure) != nullptr;
}

bool clic_c::is_cached_mode() const
{
    const mode_c* mode = m_server ? m_server->mode_tree.find_mode(get_mode_name()) : nullptr;
    return mode && mode->is_cached();
}

void clic_c::pop_to_exec()
{
    mode_stack_c& stack = m_dispatcher->get_mode_stack();
    filter_c* const filter = stack.get_filter();
    stack.set_filter(nullptr);
    m_dispatcher->pop_to(mode_path::exec);
    stack.set_filter(filter);
    leave_finished_session();
}

void clic_c::leave_finished_session()
{
    // A session entered only to verify its lines has no name, but ends the same way.
    const bool in_session = ssnmgr_gl_session_name[0] != '\0' || cli_permission_config_session();
    if (!in_session || !m_dispatcher->get_mode_stack().is_in(mode_path::exec))
        return;
    ssnmgr_set_session(nullptr);
    cli_user_static_role_rem(static_role::config_session);
    cli_user_static_role_add(static_role::config_terminal);
}

const char* clic_c::switch_to_exec_mode()
{
    pop_to_exec();
    return get_prompt();
}

const char* clic_c::get_prompt()
{
    if (!m_server)
        return "";
    m_prompt = m_dispatcher->get_prompt({
        .prompt_template = settings.prompt ? settings.prompt->c_str() : nullptr,
        .privilege = user.privilege,
        .user = user.name.c_str(),
        .command_number = m_command_number,
        .tty = terminal.name.c_str(),
        .route_context = m_route_context.c_str(),
        .host_name = settings.host_name.c_str(),
    });
    return m_prompt.c_str();
}

void clic_c::print_tlv() const
{
    std::printf("clic_c::print_tlv90\n");
    int index = 0;
    for (const tlv_c* tlv : m_last_tlvs)
        std::printf("entry #%d = <%s>\n", index++, tlv->to_string().c_str());
}

int clic_parse_tree_ready()
{
    return clic_g.parse_tree_ready();
}

void swap_clic_g_interactive_mode(int* typed_input)
{
    const unsigned previous = clic_g.dispatcher().get_typed_input();
    clic_g.dispatcher().set_typed_input(static_cast<unsigned>(*typed_input));
    *typed_input = static_cast<int>(previous);
}

char* dreft_syserr2str(int status, char* buffer)
{
    static char shared_buffer[DREFT_SYSERR_TEXT_SIZE];
    char* text = buffer ? buffer : shared_buffer;
    const auto code = static_cast<uint32_t>(status);
    const unsigned kind = code >> 30, facility = code >> 13 & 0x7ff8, error = code & 0xfff;
    std::snprintf(text, DREFT_SYSERR_TEXT_SIZE, "(0x%x == %s == T-0x%01x/F-0x%04x/E-0x%04x)", code,
                  syserr2str(status), kind, facility, error);
    return text;
}
