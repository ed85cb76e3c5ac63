#include "platform/system/user_input.h"

#include "platform/runtime/control_c.h"
#include "platform/values/text.h"
#include "qel/params.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {

void show_prompt(const user_input_request_t& request)
{
    // The question is for the user even while the command's output goes to a pipe or a file.
    FILE* out = isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) ? stderr : stdout;
    std::fflush(stdout);
    std::fputs(request.prompt, out);
    if (*request.default_answer)
        std::fprintf(out, " [%s]", request.default_answer);
    std::fputc(' ', out);
    std::fflush(out);
}

// Unbuffered, so that what the user has typed ahead stays for the line editor.
std::optional<std::string> read_line()
{
    std::string line;
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        char c = 0;
        const ssize_t got = poll(&input, 1, -1) < 0 ? -1 : read(STDIN_FILENO, &c, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN) && !cmd_control_c_check())
            continue;
        if (got < 0 || (got == 0 && line.empty()))
            return std::nullopt;
        if (got == 0 || c == '\n')
            return line;
        line += c;
    }
}

std::optional<std::string> get_answer(const user_input_request_t& request)
{
    if (request.session && request.session->script_mode)
        return request.script_answer ? request.script_answer : request.default_answer;

    show_prompt(request);
    const auto line = read_line();
    if (!line)
        return std::nullopt;
    const std::string_view typed = text_trim(*line);
    return std::string(typed.empty() ? request.default_answer : typed);
}

} // namespace

int qel_util_user_input_get(const user_input_request_t& request, char* answer)
{
    const auto text = get_answer(request);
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
    return number ? *number + 1 : 0;
}
