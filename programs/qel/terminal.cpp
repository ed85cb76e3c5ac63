#include "programs/qel/terminal.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/modes/mode_names.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/builtins/rc_file.h"
#include "cli_tparser/session/idle_timer.h"
#include "cli_tparser/shell_api/parse_trees.h"
#include "platform/editor/editor.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/msg_que.h"
#include "platform/runtime/process_watch.h"
#include "platform/system/control_c.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

volatile std::sig_atomic_t ending_signal = 0;

void end_on_signal(int signal)
{
    struct sigaction action {};
    action.sa_handler = [](int received) {
        ending_signal = received;
        clic_sigint_handler(received);
    };
    sigaction(signal, &action, nullptr);
}

/// The library's other threads run while the editor waits; its callbacks take their turn again.
struct library_turn_t {
    library_turn_t() { wrq_acquire_process_lock(); }
    ~library_turn_t() { wrq_release_process_lock(); }
};

/// The editor would spell control characters out, so what a prompt marks as invisible is left out.
std::string printable_prompt()
{
    constexpr std::string_view invisible_from = "\001\001", invisible_to = "\001\002";
    std::string prompt = qel_tamber_get_prompt();
    for (size_t start = 0; (start = prompt.find(invisible_from)) != std::string::npos;) {
        const size_t end = prompt.find(invisible_to, start + invisible_from.size());
        prompt.erase(start, end == std::string::npos ? end : end + invisible_to.size() - start);
    }
    if (fix_prompt_name && g_end_prompt_with_cr)
        prompt += '\n';
    return prompt;
}

std::string last_line_of(const std::string& text)
{
    return text.substr(text.find_last_of("\r\n") + 1);
}

unsigned idle_timeout_seconds()
{
    const bool on_console = std::string_view(g_cli_session_id) == "console";
    return static_cast<unsigned>(on_console ? g_cli_console_timeout : g_cli_vty_timeout) * 60;
}

void replace_line(GetLine* editor, char* replaced)
{
    gl_replace_line(editor, replaced);
    std::free(replaced);
}

/// Runs the user's rc file, if there is one. False when it ends the session.
bool run_rc_file(const session_c& session)
{
    const std::string name = cli_rc_file_path();
    const unique_fd_c file(open(cli_host_path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file || fstat(file.get(), &status) != 0)
        return true;
    // Its commands run with this user's rights.
    if ((status.st_uid != geteuid() && !cli_is_service_user(status.st_uid)) ||
        status.st_mode & S_IWOTH) {
        std::printf("%% Ignoring %s: another user can change it\n", name.c_str());
        return true;
    }
    // First, so that a length or width in the file wins over the window's.
    qel_tamber_follow_window();
    const std::string text = cli_read_all(file.get()).value_or("");
    return std::ranges::none_of(text_split(text, "\r\n"), [&](std::string_view line) {
        return session.run(std::string(line).c_str()) == CLI_END_SESSION;
    });
}

class terminal_c {
public:
    terminal_c(GetLine* editor, const session_c& session) : m_editor(editor), m_session(session)
    {
        bind_keys();
        watch<&terminal_c::serve>(session.notification_fd());
        watch<&terminal_c::serve>(session_c::request_fd());
        if (clic_init_idle_timer()) {
            watch<&terminal_c::run_timers>(active_timer_fd());
            m_session_timer = active_timer_create([this] { check_session_length(); });
        }
        if (!g_cli_no_clis_mode) {
            m_server_watch = dreft_procterm_notify(dreft_get_pid_by_name(CLI_SERVER_COMPONENT));
            watch<&terminal_c::report_server_end>(m_server_watch);
        }
    }
    ~terminal_c() { active_timer_cancel(m_session_timer); }
    terminal_c(const terminal_c&) = delete;
    terminal_c& operator=(const terminal_c&) = delete;

    void run()
    {
        while (!ending_signal) {
            if (const char* line = read_line()) {
                qel_tamber_follow_window();
                if (std::exchange(m_leave_modes, false))
                    control_z(0, 0);
                if (m_session.run(std::string(line).c_str()) == CLI_END_SESSION)
                    return;
                if (cmd_control_c_check() && !ending_signal)
                    std::printf("\n");
            } else if (gl_return_status(m_editor) != GLR_SIGNAL && !leave_modes_at_end_of_input()) {
                return;
            }
            if (cmd_control_c_check())
                qel_tamber_cancel_input();
        }
    }

private:
    const char* read_line()
    {
        m_session.serve();
        check_session_length();
        qel_tamber_prepare_input(idle_timeout_seconds());
        const std::string prompt = printable_prompt();
        m_prompt = last_line_of(prompt);
        std::fwrite(prompt.data(), 1, prompt.size() - m_prompt.size(), stdout);
        std::fflush(stdout);
        if (ending_signal)
            return nullptr;
        wrq_release_process_lock();
        const scope_exit_c take_turn(wrq_acquire_process_lock);
        return gl_read_line(m_editor, m_prompt.c_str());
    }

    /// False when there is no mode to leave, or the terminal is gone.
    bool leave_modes_at_end_of_input()
    {
        if (gl_return_status(m_editor) != GLR_EOF ||
            std::string_view(qel_get_current_mode()) == mode_path::exec)
            return false;
        control_z(0, 0);
        return true;
    }

    void bind_keys()
    {
        gl_bind_key(m_editor, "?", [this](const char* line, size_t cursor) {
            const library_turn_t turn;
            clic_note_key_activity();
            char* replaced = nullptr;
            qel_tamber_command_help(std::string(line, cursor).c_str(), &replaced);
            if (line[cursor] == '\0')
                replace_line(m_editor, replaced);
            else
                std::free(replaced);
            return gl_key_result_t::redraw;
        });
        gl_bind_key(m_editor, "^Z", [this](const char*, size_t) {
            m_leave_modes = true;
            return gl_key_result_t::drop_line;
        });
        gl_complete_with(m_editor, [this](WordCompletion* words, const char* line, int end) {
            const library_turn_t turn;
            clic_note_key_activity();
            char* replaced = nullptr;
            qel_tamber_command_completion(words, line, end, &replaced);
            replace_line(m_editor, replaced);
        });
    }

    template <GlFdStatus (terminal_c::*Handler)()>
    void watch(int fd)
    {
        const auto call = [](GetLine*, void* self, int, GlFdEvent) {
            const library_turn_t turn;
            const GlFdStatus status = (static_cast<terminal_c*>(self)->*Handler)();
            std::fflush(stdout);
            return status;
        };
        if (fd >= 0)
            gl_watch_fd(m_editor, fd, GLFD_READ, call, this);
    }

    GlFdStatus serve()
    {
        m_session.serve();
        qel_tamber_set_idle_timeout(idle_timeout_seconds());
        check_session_length();
        const std::string prompt = last_line_of(printable_prompt());
        if (prompt == m_prompt)
            return GLFD_CONTINUE;
        m_prompt = prompt;
        gl_change_prompt(m_editor, m_prompt.c_str());
        return GLFD_REFRESH;
    }

    GlFdStatus run_timers()
    {
        active_timer_run_due();
        // A timer that ends the session has said so last: the editor draws no prompt after it.
        return session_ends() ? GLFD_ABORT : GLFD_REFRESH;
    }

    /// Whether a signal that ends the session has come, or waits while the editor holds it.
    static bool session_ends()
    {
        sigset_t pending{};
        return ending_signal ||
               (sigpending(&pending) == 0 &&
                (sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGHUP) == 1));
    }

    GlFdStatus report_server_end()
    {
        gl_watch_fd(m_editor, m_server_watch, GLFD_READ, nullptr, nullptr);
        std::printf("\n%% The CLI server has stopped. Open a new shell when it runs again.\n");
        return GLFD_REFRESH;
    }

    /// Enforces the absolute time-out, and arranges to be called when it next matters.
    void check_session_length()
    {
        if (g_cli_abs_timeout <= 0) {
            active_timer_stop(m_session_timer);
            return;
        }
        const cli_duration_t age = cli_clock_now() - m_started;
        const cli_duration_t limit = g_cli_abs_timeout * 1min, warning = g_cli_logout_warning * 1s;
        if (age >= limit) {
            std::printf("\n\n** Session reached its time limit **\n");
            kill(getpid(), SIGTERM);
            return;
        }
        if (age >= warning && !std::exchange(g_cli_logout_warning_printed, 1))
            std::printf(
                "\n\n** Warning: session will be closed in %ld seconds **\n",
                static_cast<long>(std::chrono::ceil<std::chrono::seconds>(limit - age) / 1s));
        active_timer_start(m_session_timer, (age < warning ? warning : limit) - age);
    }

    GetLine* m_editor;
    const session_c& m_session;
    std::string m_prompt;
    bool m_leave_modes = false;
    int m_server_watch = -1;
    active_timer_t m_session_timer = 0;
    cli_duration_t m_started = cli_clock_now();
};

} // namespace

int run_on_terminal(session_kind_t kind, int options)
{
    const std::unique_ptr<GetLine, decltype(&gl_destroy)> editor(gl_create(CLI_MAX_LINE - 1),
                                                                 gl_destroy);
    if (!editor) {
        std::fputs("qel: cannot start the line editor\n", stderr);
        return EXIT_FAILURE;
    }
    const session_c session(kind, QEL_EXEC_INTERACTIVE, options, editor.get());
    if (!session.started())
        return EXIT_FAILURE;
    end_on_signal(SIGTERM);
    end_on_signal(SIGHUP);
    // With its output elsewhere, the editor shows no prompt, and a caret stands under the line
    // printed again above it.
    g_cli_prompt_on_screen = isatty(STDOUT_FILENO) == 1;
    qel_tamber_open_terminal();
    const scope_exit_c close_terminal(qel_tamber_close_terminal);
    if (run_rc_file(session))
        terminal_c(editor.get(), session).run();
    return ending_signal ? 128 + ending_signal : EXIT_SUCCESS;
}
