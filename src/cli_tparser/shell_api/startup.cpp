/*
 * Brings a session up in stages that supervisor and line card share: front end and variables, the
 * user's identity, then parse trees, login and user interface, all working on the global session
 * clic_g. The two entry points differ in what follows, since a supervisor requests its
 * configuration over the handle while a line card applies what the process already holds. A stage
 * that fails prevents the later ones, and clic_rl_initialized_g becomes 1 only when start_session
 * has got through. The signal handlers installed on the way stay in force for the running session.
 */
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_tirel/daemon/notifications.h"
#include "cli_tirel/daemon/requests.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/uri/shell_uri.h"
#include "cli_tirel/variables/variables.h"
#include "cli_tparser/output/xml_output.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/jux_api.h"
#include "cli_tparser/shell_api/parse_trees.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "cli_tparser/shell_api/startup_wait.h"
#include "platform/aaa/authorization.h"
#include "platform/aaa/role_check.h"
#include "platform/memory/segment.h"
#include "platform/runtime/msg_que.h"
#include "platform/runtime/process_watch.h"
#include "platform/system/control_c.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

#include <unistd.h>

int clic_rl_initialized_g = 0;
pthread_t clic_main_thread_g;
sem_t clic_initialization_done;
volatile int g_cli_sigpipe_counter = 0;

namespace {

constexpr int deepest_quiet_nesting = 15;

/// An interrupt waits until the session can take it.
class interrupts_blocked_c {
public:
    interrupts_blocked_c() { change(SIG_BLOCK); }
    // Unblocks SIGINT whatever the mask was before, and an interrupt that arrived meanwhile is
    // delivered at this point.
    ~interrupts_blocked_c() { change(SIG_UNBLOCK); }
    interrupts_blocked_c(const interrupts_blocked_c&) = delete;
    interrupts_blocked_c& operator=(const interrupts_blocked_c&) = delete;

private:
    static void change(int how)
    {
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(how, &interrupt, nullptr);
    }
};

// Without SA_RESTART: Ctrl-C is to end whatever wait it meets.
void install_handler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigaction(signal, &action, nullptr);
}

bool attach_parse_trees()
{
    switch (g_cli_no_smm_reason) {
    case CLI_NO_SMM_PRIVATE_TREE:
        return clic_setup_private_parsetree(g_cli_no_smm_reason);
    case CLI_NO_SMM_LINE_CARD:
        // When the shell has already run clic_setup_parsetree_lc, the segment is found and the
        // set-up is not repeated.
        return cli_get_fixed_data(segment_id::private_tree) || clic_setup_parsetree_lc();
    default:
        return clic_setup_parsetree_sup();
    }
}

// Tries once silently, then for up to 1000 turns of 200 ms, about 200 seconds, with a new try
// every 100 turns (20 seconds). It returns nothing, so the caller must ask clic_jux_is_initialized
// how it ended.
void clic_wait_for_jux(const clic_c& session)
{
    constexpr std::string_view spinner = "-\\|/*";
    constexpr unsigned most_turns = 1000, turns_between_tries = 100;
    const auto try_setup = [&] {
        return clic_jux_api_setup(session.user.name.c_str(), session.terminal.name.c_str()) != 0;
    };
    if (try_setup())
        return;
    // start_session holds SIGINT blocked here; without this object Ctrl-C could not end the long
    // wait.
    const startup_wait_c wait(__func__);
    for (unsigned turn = 1; turn <= most_turns; ++turn) {
        std::printf("\r%c Waiting for the system (jux) to come up.",
                    spinner[(turn - 1) % spinner.size()]);
        wrq_before_yield();
        // The progress text ends without a newline, so a line-buffered stdout would not show it
        // before the sleep.
        std::fflush(stdout);
        cli_sleep(std::chrono::milliseconds(200));
        wrq_after_yield();
        if (turn % turns_between_tries == 0 && try_setup())
            break;
    }
    // Overwrites the 42 columns of the progress text with 45 blanks and returns to the start of
    // the line.
    std::printf("\r%45s\r", "");
}

bool log_in_at_system_manager(clic_c& session)
{
    clic_user_t& user = session.user;
    clic_wait_for_jux(session);
    if (!clic_jux_is_initialized()) {
        std::printf("Failed to establish AAA services\n");
        return false;
    }
    unsigned timeout = session.idle_timer.timeout();
    // Authorization receives the addresses of the privilege and the time-out, so it must precede
    // the timer update and the accounting record that use them.
    if (!clic_jux_api_authorize_exec(user.name.c_str(), &user.privilege, &timeout)) {
        std::printf("Failed to obtain EXEC authorization\n");
        return false;
    }
    session.idle_timer.update_timer(timeout);
    clic_jux_api_start_acct_cmd(&user.accounting_id, user.name.c_str(), "", user.privilege,
                                JUX_ACCT_SESSION, std::time(nullptr));
    return true;
}

void export_nesting_level()
{
    constexpr int highest = 99'999'999;
    int level = 0;
    // Without CLIC_LEVEL the level is 0; "3" gives 4, and text that is no number counts as 0 and
    // gives 1. Clamping to highest - 1 before adding keeps the result at 99,999,999 at most. The
    // warning starts at level 16.
    if (const char* outer = std::getenv("CLIC_LEVEL"))
        level = std::clamp(text_to_number<int>(outer).value_or(0), 0, highest - 1) + 1;
    if (level > deepest_quiet_nesting)
        std::printf("%% clic: WARNING: Too many cli shells opened %d\n", level);
    setenv("CLIC_LEVEL", std::to_string(level).c_str(), 1);
}

bool start_session(cmd_output_format_t format, const std::string& program_directory)
{
    // Lasts until the function returns, on failure too, so Ctrl-C cannot reach clic_sigint_handler
    // while clic_g is half set up.
    const interrupts_blocked_c blocked;
    clic_init_check_rlimit();
    install_handler(SIGINT, clic_sigint_handler);
    install_handler(SIGPIPE, cli_sigpipe_signal_handler);
    if (!attach_parse_trees())
        return false;
    if (!clic_g.init_base(program_directory.c_str())) {
        std::printf("Failed to initialize clic\n");
        return false;
    }
    // A user who is already authenticated skips the login, and with it the wait for jux and the
    // start of session accounting.
    if (!clic_g.user.aaa_authenticated && !log_in_at_system_manager(clic_g))
        return false;

    // Must precede the steps after which the server's message may arrive, because posting an
    // uninitialized semaphore is undefined.
    sem_init(&clic_initialization_done, 0, 0);
    clic_g.init_ui();
    g_cli_config_batch_exec_bypass = 1;
    clic_announce_output_format(clic_g, format == CMD_OUTPUT_XML);
    clic_wait_for_clis_registration();

    cli_user_static_role_rem(static_role::config_session | static_role::port_profile);
    cli_user_static_role_add(static_role::config_terminal);
    export_nesting_level();
    clic_rl_initialized_g = 1;
    clic_main_thread_g = pthread_self();
    return true;
}

int start_front_end(int handle, cmd_output_format_t format, const char* user,
                    const char* session_id, const char* terminal)
{
    cmd_frontend_init(handle, format, user, session_id, terminal);
    tirel_var_init_variable_ht();
    return qel_tamber_init_parser(user, session_id, terminal, format);
}

} // namespace

void clic_sigint_handler(int)
{
    clic_g.note_interrupt();
    cmd_control_c_raise();
}

void cli_sigpipe_signal_handler(int)
{
    // Having a handler at all keeps SIGPIPE from ending the process; the write then fails with
    // EPIPE instead.
    g_cli_sigpipe_counter = g_cli_sigpipe_counter + 1;
}

std::string clic_find_in_path(const char* program)
{
    const char* path = std::getenv("PATH");
    auto directories = text_split(path ? path : "", ":");
    // A colon at the end of PATH stands for the current directory, so "/usr/bin:" searches
    // /usr/bin/ and then ./.
    if (path && std::string_view(path).ends_with(':'))
        directories.emplace_back("./");
    for (const std::string_view entry : directories) {
        std::string directory(entry);
        if (!directory.ends_with('/'))
            directory += '/';
        if (access((directory + program).c_str(), R_OK | X_OK) == 0)
            return directory;
    }
    // The fallback tests the directory, not the program, so the caller may get a path that does
    // not hold it.
    const std::string laid_out = cli_host_path(CLI_PROGRAM_DIR) + '/';
    return access(laid_out.c_str(), X_OK) == 0 ? laid_out : cli_install_dir() + "/bin/";
}

int init_tamber_parser(cmd_output_format_t format)
{
    // Cleared first, so that a repeated start that fails does not leave the flag of an earlier one
    // standing.
    clic_rl_initialized_g = 0;
    tirel_init_uri_param();
    wrq_proc_attr_t scheduling;
    wrq_proc_attr_init(&scheduling);
    if (!wrq_init_proc(&scheduling))
        std::exit(-1);
    // start_session reads the user's name and authentication state, so the user is set up before
    // it.
    clic_g.setup_user();
    if (!start_session(format, clic_find_in_path("tqel")))
        return -1;
    // Asked for after the login, which is what waits for jux. When the call yields 0 the prompt in
    // the settings stays as it was.
    if (char prompt[256] = "";
        clic_jux_api_get_prompt(clic_g.user.name.c_str(), prompt, sizeof prompt))
        clic_g.settings.prompt = get_text_field(prompt);
    return 0;
}

int qel_tamber_init_parser(const char* user, const char* session_id, const char* terminal,
                           cmd_output_format_t format)
{
    // The defaults go in before the user, session and terminal names, so that they cannot replace
    // them.
    tirel_init_session_defaults();
    qel_tamber_set_user_name(user);
    qel_tamber_set_session_info(terminal, session_id);
    return init_tamber_parser(format);
}

int qel_tamber_init(int handle, cmd_output_format_t format, const char* user,
                    const char* session_id, const char* terminal)
{
    if (start_front_end(handle, format, user, session_id, terminal) < 0)
        return -1;
    tirel_priv_configuration_get(handle);
    qel_set_user_session_permission(qel_init_user_role_info(user));
    // Registering before the fetch means that a change made between the two is still announced; in
    // the other order it would be missed.
    qel_register_for_cli_config_updates(handle);
    tirel_cli_configuration_get(handle, &g_qel_cfg_info);
    tirel_update_cli_configuration(g_qel_cfg_info);
    tirel_alias_configuration_get(handle);
    // The caller gets the result of this last request; those of the earlier ones are not passed
    // on.
    return tirel_variable_configuration_get(handle);
}

int qel_tamber_init_lc(int handle, cmd_output_format_t format, const char* user,
                       const char* session_id, const char* terminal)
{
    if (start_front_end(handle, format, user, session_id, terminal) < 0)
        return -1;
    // Applies g_qel_cfg_info as it stands, with no request before it, as a line card has no CLI
    // server to ask.
    tirel_update_cli_configuration(g_qel_cfg_info);
    tirel_set_static_interface_table_lc();
    return 0;
}

int init_aaa_authorization()
{
    aaa_author_config_t config{};
    // On failure the fallback flag is set, authorization is not switched on here and the code is
    // returned. On success the methods are applied before the flag that turns authorization on.
    if (const int failure = aaa_cmd_author_config_update(config)) {
        std::printf(" aaa_cmd_author_config_update failed 0x%x\n", static_cast<unsigned>(failure));
        g_cli_author_fallback = 1;
        return failure;
    }
    tirel_apply_author_methods(config);
    g_cli_perform_tacacs_authorization = 1;
    return 0;
}

void clic_pt_unnotify()
{
    // A service for which no positive process id is found is skipped.
    for (const char* service : {CLI_SERVER_COMPONENT, "jux"})
        if (const pid_t pid = dreft_get_pid_by_name(service); pid > 0)
            dreft_procterm_unnotify(pid);
}
