#include "cli_tparser/process/utilities.h"

#include "cli_private/common/session_seam.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <cerrno>

#include <pwd.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool copy_host_file(const clic_c& session, const std::string& from, const std::string& to)
{
    return session.invoke_argv({"cp", "--", from, to}) == 0;
}

/// An answer typed at a terminal, which may come with the keys of a paste after it.
std::optional<std::string> read_answer_at_terminal()
{
    // Byte by byte: what follows the answer is the line editor's. A key that came while the
    // editor had the terminal ends a line with a carriage return, and was not echoed; nor was
    // any key while a paste keeps the terminal from echoing.
    std::string answer;
    char key = 0;
    ssize_t size = 0;
    while ((size = read(STDIN_FILENO, &key, 1)) == 1 && key != '\n' && key != '\r')
        answer += key;
    termios settings{};
    const bool echoed = tcgetattr(STDIN_FILENO, &settings) == 0 && settings.c_lflag & ECHO;
    if (size == 1 && (key == '\r' || !echoed)) {
        std::printf("%s\n", answer.c_str());
        std::fflush(stdout);
    }
    if (size < 0 || (size == 0 && answer.empty()))
        return std::nullopt;
    return answer;
}

} // namespace

std::optional<std::string> clic_read_answer()
{
    if (isatty(STDIN_FILENO))
        return read_answer_at_terminal();
    std::string answer;
    int character = 0;
    while ((character = std::getchar()) != EOF && character != '\n')
        answer += static_cast<char>(character);
    const bool interrupted = std::ferror(stdin);
    // Neither Ctrl-C nor Ctrl-D at a question is the end of the session's input.
    std::clearerr(stdin);
    if (interrupted || (character == EOF && answer.empty()))
        return std::nullopt;
    return answer;
}

int clic_get_choice(const char* prompt, const char* default_choice, const string_array_c& choices)
{
    std::string offer;
    int default_index = CLIC_ANSWER_NONE;
    for (uint32_t i = 0; i < choices.count(); ++i) {
        const bool is_default = default_choice && std::strcmp(choices[i], default_choice) == 0;
        if (is_default)
            default_index = static_cast<int>(i);
        offer += text_format(is_default ? "%s[%s]" : "%s%s", i > 0 ? "/" : "", choices[i]);
    }
    if (default_choice && default_index == CLIC_ANSWER_NONE) {
        CLI_SYSLOG(msg_error_CLIC_BAD_DEFAULT_CHOICE, default_choice);
        return CLIC_ANSWER_NONE;
    }

    for (;;) {
        std::printf("%s %s ", prompt, offer.c_str());
        std::fflush(stdout);
        const auto answer = clic_read_answer();
        if (!answer)
            return CLIC_ANSWER_NONE;
        if (answer->empty() && default_choice)
            return default_index;
        for (uint32_t i = 0; i < choices.count(); ++i)
            if (equals_ignoring_case(*answer, choices[i]))
                return static_cast<int>(i);
        std::printf("Invalid choice '%s'\n", answer->c_str());
    }
}

int clic_get_yes_no(const char* prompt, const char* default_choice)
{
    string_array_c choices;
    choices.add("y");
    choices.add("n");
    return clic_get_choice(prompt, default_choice, choices);
}

int clic_canceled()
{
    std::printf("Canceled command\n");
    return CLI_ERROR;
}

char* clic_tmpnam(char* buffer)
{
    static char shared_buffer[CLIC_TMPNAM_SIZE];
    constexpr std::string_view pattern = "/tmp/cli_XXXXXX";
    std::string path = cli_host_path(pattern);
    if (!unique_fd_c(mkstemp(path.data())))
        return nullptr;
    return std::strcpy(buffer ? buffer : shared_buffer, &path[path.size() - pattern.size()]);
}

int clic_file_move(const char* source, const char* destination)
{
    if (!source || !destination)
        return 0;
    const std::string from = cli_host_path(source), to = cli_host_path(destination);
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return 1;
    if (errno != EXDEV)
        return 0;

    const std::string beside = to + ".moving" + std::to_string(getpid());
    if (!copy_host_file(clic_g, from, beside) || std::rename(beside.c_str(), to.c_str()) != 0) {
        unlink(beside.c_str());
        return 0;
    }
    unlink(from.c_str());
    return 1;
}

int clic_shell_copy(const clic_c* session, const char* source, const char* destination)
{
    return copy_host_file(*session, cli_host_path(source), cli_host_path(destination)) ? CLI_OK
                                                                                       : CLI_ERROR;
}

int clic_get_route_context()
{
    const char* context = std::getenv("PCONTEXT");
    return context ? text_to_number<int>(context).value_or(0) : 1;
}

void clic_get_cli_tamber_uid(uid_t* uid, gid_t* gid)
{
    static const auto ids = [] {
        const std::string name(cli_setting("cli_account"));
        const passwd* account = name.empty() ? getpwuid(cli_service_uid()) : getpwnam(name.c_str());
        return account ? std::pair(account->pw_uid, account->pw_gid)
                       : std::pair(static_cast<uid_t>(-1), static_cast<gid_t>(-1));
    }();
    std::tie(*uid, *gid) = ids;
}

int add_stack_args_to_tlv_ptrs(tlv_ptrs_c& list)
{
    if (!clic_g.has_dispatcher())
        return -1;
    const mode_stack_c& stack = clic_g.dispatcher().get_mode_stack();
    const int current = stack.get_current_mode_index();
    for (int i = 1; i < stack.get_size() && (current < 0 || i <= current); ++i)
        add_args_to_tlv_ptrs(list, stack[i]->args);
    return 0;
}

int add_args_to_tlv_ptrs(tlv_ptrs_c& destination, const tlv_ptrs_c& source)
{
    destination.add(source);
    return 0;
}
