// Sending a typed message to other terminals.
#include "cli_private/common/scoped_value.h"
#include "cli_tparser/builtins/builtins.h"
#include "platform/runtime/msg_que.h"
#include "platform/runtime/tty_message.h"
#include "platform/values/text.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr size_t longest_message = 3073;

constexpr struct {
    const char* keyword;
    const char* number;
    bool number_is_optional;
} line_kinds[] = {
    {"vty", "<vty-num>", false},
    {"line", "<line>", false},
    {"console", "<con-num>", true},
    {"aux", "<aux-num>", true},
};

volatile std::sig_atomic_t message_aborted = 0;

void clic_tty_write_sigint_handler(int)
{
    message_aborted = 1;
}

void add_receivers(msg_c& msg, const _cli_data_t* data)
{
    if (cli_is_set(data, "all"))
        msg.set("all", "all");
    if (const char* name = nullptr; cli_get_string(data, "<name>", &name))
        msg.set("<name>", name);
    for (const auto& [keyword, label, is_optional] : line_kinds) {
        int32_t number = 0;
        const bool numbered = cli_get_integer(data, label, &number);
        if (is_optional ? cli_is_set(data, keyword) : numbered) {
            msg.set(keyword, keyword);
            msg.set(label, number);
        }
    }
}

/// A null `message` only asks whether one could be delivered.
int clic_send_tty_message(_cli_data_t* data, const clic_c& session, const char* message)
{
    const char* line = cli_get_command_line(data);
    const char* terminal = nullptr;
    if (!line || !cli_get_string(data, field::tty_name, &terminal))
        return CLI_ERROR;

    msg_c msg;
    msg.set(field::command_line,
            message ? text_format("jux %s %s", line, message) : text_format("jux %s", line));
    msg.set(field::session_username, session.user.name);
    msg.set(field::tty_name, terminal);
    add_receivers(msg, data);
    if (message)
        msg.set("<msg>", message);
    for (const std::string_view label : {field::sender_sap, field::filter_name})
        if (const tlv_c* given = data->args.find(label))
            msg.set(*given);

    const int result = cli_send_command(CLI_SYSTEM_MANAGER_COMPONENT, CLI_TTY_WRITE_REQUEST,
                                        CLI_REASON_EXECUTE, msg, 1, nullptr);
    if (const char* error = nullptr; result < CLI_OK && msg.get(field::error_string, &error))
        cli_cmd_printf(data, "\n%s", error);
    else if (result == CLI_ERROR_MSG_QUE || result == CLI_ERROR_TIMEOUT)
        cli_cmd_write(data, "% The system manager does not answer\n");
    return result;
}

/// What is typed up to Ctrl-Z; nothing when it is aborted or the terminal goes away.
std::optional<std::string> read_until_end_key()
{
    // Another thread may get the signal, and then the wait is not interrupted.
    constexpr int abort_check_milliseconds = 200;
    std::string message;
    while (!message_aborted) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, abort_check_milliseconds) <= 0)
            continue;
        char line[4096];
        const ssize_t got = read(STDIN_FILENO, line, sizeof line);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || input.revents & POLLHUP)
            break;
        message.append(line, static_cast<size_t>(got));
        // A terminal hands over a line without its end only on the end-of-file key.
        if (got == 0 || message.back() != '\n')
            return message;
    }
    return std::nullopt;
}

std::optional<std::string> ask_for_message(_cli_data_t* data)
{
    termios before{};
    const bool on_terminal = tcgetattr(STDIN_FILENO, &before) == 0;
    if (on_terminal) {
        termios typing = before;
        // Were Ctrl-C to discard a line that poll has just reported, the read would block.
        typing.c_lflag |= ICANON | ISIG | ECHO | NOFLSH;
        typing.c_cc[VEOF] = CTRL('Z');
        typing.c_cc[VSUSP] = _POSIX_VDISABLE;
        tcsetattr(STDIN_FILENO, TCSANOW, &typing);
    }
    const scope_exit_c restore([&] {
        if (on_terminal)
            tcsetattr(STDIN_FILENO, message_aborted ? TCSAFLUSH : TCSANOW, &before);
    });
    cli_cmd_write(data, "Enter message, end with CTRL/Z; abort with CTRL/C:\n");
    cli_flush(data);
    std::fflush(stdout);
    return read_until_end_key();
}

int clic_tty_write_cmd(_cli_data_t* data, clic_c& session)
{
    if (clic_send_tty_message(data, session, nullptr) != CLI_OK)
        return CLI_ERROR;

    message_aborted = 0;
    struct sigaction action {
    }, previous{};
    action.sa_handler = clic_tty_write_sigint_handler;
    if (sigaction(SIGINT, &action, &previous) != 0) {
        cli_cmd_printf(data, "%% Error installing signal in %s\n", "clic_tty_write");
        return CLI_ERROR;
    }
    const auto typed = ask_for_message(data);
    sigaction(SIGINT, &previous, nullptr);
    if (!typed || typed->empty() || message_aborted) {
        cli_cmd_write(data, "\n");
        return CLI_OK;
    }

    const std::string message = typed->substr(0, longest_message);
    if (clic_send_tty_message(data, session, message.c_str()) != CLI_OK)
        return CLI_ERROR;
    cli_cmd_printf(data, "\n\n%s%s", message.c_str(), message.ends_with('\n') ? "" : "\n");
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_tty_write_cmd", with_session<clic_tty_write_cmd>},
};

} // namespace

builtin_table_t message_builtins()
{
    return table;
}
