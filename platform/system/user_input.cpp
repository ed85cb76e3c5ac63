/*
 * Asks the user a question and turns the reply, a default or a scripted answer into text in the
 * caller's buffer. Script mode and the don't-ask switch settle the answer before anything is shown
 * or read. Otherwise the question goes to the other terminal if one is usable, else to the
 * session's, and the reply is read from the same place.
 */
#include "platform/system/user_input.h"

#include "platform/system/control_c.h"
#include "platform/system/files.h"
#include "platform/values/text.h"
#include "qel/params.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

char* g_cli_ask_on_term = nullptr;

namespace {

bool dont_ask = false;

std::string question_of(const user_input_request_t& request)
{
    return *request.default_answer ? text_format("%s [%s] ", request.prompt, request.default_answer)
                                   : text_format("%s ", request.prompt);
}

void show_question(const std::string& question)
{
    // The question is for the user even while the command's output goes to a pipe or a file.
    FILE* out = isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) ? stderr : stdout;
    std::fflush(stdout);
    std::fputs(question.c_str(), out);
    std::fflush(out);
}

// Only a terminal of the user's own will do: the name is typed.
unique_fd_c open_other_terminal()
{
    struct stat status;
    // Checked before opening, since opening some device files has effects of its own.
    if (!g_cli_ask_on_term || stat(g_cli_ask_on_term, &status) != 0 || !S_ISCHR(status.st_mode) ||
        status.st_uid != geteuid())
        return {};
    unique_fd_c terminal(open(g_cli_ask_on_term, O_RDWR | O_NOCTTY | O_CLOEXEC));
    // A character device need not be a terminal: /dev/null passes the check above and fails here.
    return isatty(terminal.get()) ? std::move(terminal) : unique_fd_c();
}

// Unbuffered, so that what the user has typed ahead stays for the line editor.
std::optional<std::string> read_line(int fd)
{
    std::string line;
    for (;;) {
        pollfd input{fd, POLLIN, 0};
        char c = 0;
        // The wait has no time limit. Waiting in poll also lets a non-blocking descriptor be read
        // without spinning.
        const ssize_t got = poll(&input, 1, -1) < 0 ? -1 : read(fd, &c, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN) && !cmd_control_c_check())
            continue;
        // Input that ends after some characters still gives them as a line; only an end with
        // nothing typed counts as no answer.
        if (got < 0 || (got == 0 && line.empty()))
            return std::nullopt;
        if (got == 0 || c == '\n')
            return line;
        line += c;
    }
}

std::optional<std::string> get_answer(const user_input_request_t& request)
{
    if (dont_ask || (request.session && request.session->script_mode))
        return request.script_answer ? request.script_answer : request.default_answer;

    const std::string question = question_of(request);
    const unique_fd_c other = open_other_terminal();
    // If the question cannot be written there, both the question and the reading fall back to the
    // session's terminal.
    const bool asked_elsewhere = other && cli_write_all(other.get(), question);
    if (!asked_elsewhere)
        show_question(question);
    const auto line = read_line(asked_elsewhere ? other.get() : STDIN_FILENO);
    if (!line)
        return std::nullopt;
    const std::string_view typed = text_trim(*line);
    return std::string(typed.empty() ? request.default_answer : typed);
}

} // namespace

void cli_dont_ask_set(int on)
{
    dont_ask = on != 0;
}

int qel_util_user_input_get(const user_input_request_t& request, char* answer)
{
    const auto text = get_answer(request);
    // The copy returns how many characters it stored, which is where the terminator belongs: with
    // a limit of 3, "hello" becomes "hel" and the terminator goes to index 3. Hence the buffer
    // needs one character more than the limit.
    answer[text ? text->copy(answer, request.limit) : 0] = '\0';
    return text ? 0 : -1;
}

int qel_util_vty_session_id_get(const char* vty_name)
{
    const std::string_view name = vty_name ? vty_name : "";
    const size_t pts = name.rfind("pts/");
    if (pts == name.npos)
        return 0;
    const auto number = text_to_number<uint16_t>(name.substr(pts + 4));
    // "/dev/pts/3" gives 4. Adding one keeps pseudo-terminal 0 apart from the 0 that means none.
    return number ? *number + 1 : 0;
}
