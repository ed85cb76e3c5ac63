#include "cli_tparser/output/filters.h"

#include "cli_tirel/session/session.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/runtime/component.h"
#include "platform/runtime/msg_que.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool help_paging = true;

bool has_browser(const string_array_c& commands)
{
    return std::ranges::any_of(filter_word::browsers, [&](std::string_view browser) {
        return commands.has_string(browser);
    });
}

/// The pipeline of a line that has no filters of its own.
const string_array_c& pager_alone()
{
    static const string_array_c& list = *[] {
        auto* pager = new string_array_c;
        pager->add(filter_word::more);
        return pager;
    }();
    return list;
}

void forbid_pager_escapes()
{
    setenv("LESSSECURE", "1", 1);
}

char read_key()
{
    constexpr cc_t unused_quit_character = 0x1f;
    termios saved{};
    const bool is_terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    termios single_key = saved;
    single_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    single_key.c_cc[VQUIT] = unused_quit_character;
    single_key.c_cc[VMIN] = 1;
    single_key.c_cc[VTIME] = 0;
    if (is_terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &single_key);
    std::fputs("-- More --", stdout);
    std::fflush(stdout);

    // The line editor blocks signals while help is printed, and Ctrl-C is to end the pause.
    sigset_t interrupt, mask;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    struct sigaction wake_up {
    }, previous{};
    wake_up.sa_handler = [](int) {};
    sigaction(SIGINT, &wake_up, &previous);
    sigprocmask(SIG_UNBLOCK, &interrupt, &mask);
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1)
        key = 0;
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGINT, &previous, nullptr);

    if (is_terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\r          \r", stdout);
    return key;
}

} // namespace

void clic_xlate_filter_commands(string_array_c& commands, int length, int /*width*/)
{
    bool paging = g_cli_paginate_mode && length != 0;
    while (commands.del(filter_word::no_more))
        paging = false;
    forbid_pager_escapes();
    if (!has_browser(commands))
        commands.add(paging ? filter_word::more : filter_word::chai);
}

void pager_filter_c::init(clic_c* session)
{
    m_session = session;
    m_fifo_sequence = 0;
    name_fifo();
}

bool pager_filter_c::wants_pager()
{
    string_array_c& list = m_filter_cmd_list;
    bool paging = g_cli_paginate_mode && !has_browser(list);
    while (list.del(filter_word::no_more))
        paging = false;
    return paging;
}

bool pager_filter_c::start_pipeline(const string_array_c& commands)
{
    forbid_pager_escapes();
    output_pipeline_c pipeline;
    const bool started = pipeline.start(*m_session, commands);
    m_filter_cmd_list.clear();
    if (started)
        m_pipelines.push_back(std::move(pipeline));
    return started;
}

int pager_filter_c::receive(msg_que_c& queue, msg_c& msg, const char* handler)
{
    const bool paging = wants_pager();
    bool filtered = false;
    int result = CLI_OK;
    if (m_filter_cmd_list.count() > 0) {
        if (paging)
            m_filter_cmd_list.add(filter_word::more);
        filtered = start_pipeline(m_filter_cmd_list);
        result = queue.cli_receive(msg, handler);
    } else if (paging) {
        // The pager shows nothing of no input, so a reply that prints nothing needs no program:
        // most lines of a configuration print nothing.
        result = queue.cli_receive(msg, handler, [&] { filtered = start_pipeline(pager_alone()); });
    } else {
        result = queue.cli_receive(msg, handler);
    }
    // The filters' own messages have told the user what went wrong.
    if (filtered && !m_wait_cmd_list() && result >= CLI_OK)
        return CLI_ERROR;
    return result;
}

int pager_filter_c::m_exec_cmd_list()
{
    if (wants_pager())
        m_filter_cmd_list.add(filter_word::more);
    if (m_filter_cmd_list.count() == 0)
        return 0;
    m_session->idle_timer.restart();
    return start_pipeline(m_filter_cmd_list);
}

int pager_filter_c::m_wait_cmd_list()
{
    bool succeeded = true;
    if (!m_pipelines.empty()) {
        succeeded = m_pipelines.back().finish();
        m_pipelines.pop_back();
    }
    m_filter_cmd_list.clear();
    return succeeded;
}

pid_t pager_filter_c::m_cmd_list_last_pid()
{
    return m_pipelines.empty() ? 0 : m_pipelines.back().last_pid();
}

void pager_filter_c::name_fifo()
{
    m_fifo_name =
        text_format("/rd/fifo/cli-fifo-%s-%d", cli_component_g.tag.c_str(), m_fifo_sequence);
}

void pager_filter_c::fifo_flip()
{
    if (!m_session)
        return;
    unlink(cli_host_path(m_fifo_name).c_str());
    ++m_fifo_sequence;
    name_fifo();
    const mode_t mask = umask(0);
    if (mkfifo(cli_host_path(m_fifo_name).c_str(), ACCESSPERMS) != 0 && errno != EEXIST)
        CLI_SYSLOG(msg_error_CLIC_MK_FIFO, errno);
    umask(mask);
}

int relay_filter_c::setup(msg_c& request)
{
    const char* name = nullptr;
    return cli_get_string(m_data, field::filter_name, &name) ? request.set(field::filter_name, name)
                                                             : 0;
}

int clic_pause_help(int& lines)
{
    const int length = clic_g.terminal.length;
    if (!g_cli_paginate_mode || length == 0 || ++lines % std::max(length - 1, 1) != 0)
        return 0;
    switch (read_key()) {
    case '\r':
    case '\n':
        --lines;
        return 0;
    case ' ':
        lines = 0;
        return 0;
    default:
        return 1;
    }
}

int clic_more_output(const char* text)
{
    if (!text || std::printf("%s", text) >= 0)
        return 1;
    // A filter that has seen enough is no failure to be reported.
    if (errno != EPIPE)
        std::printf("printf() failed with errno %d\n", errno);
    return 0;
}

int qel_help_more_on()
{
    help_paging = true;
    return 0;
}

int qel_help_more_off()
{
    help_paging = false;
    return 0;
}

int qel_more_is_enabled()
{
    return help_paging;
}
