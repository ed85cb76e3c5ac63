// A script gets its command in its environment, one variable for each argument.
#include "cli_private/dispatch/command_dispatcher.h"

#include "cli_private/dispatch/command_traits.h"
#include "platform/system/root.h"

#include <algorithm>
#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>

namespace {

// The limit includes command_name, so at most 28 arguments reach the script; those after them are
// left out without a message.
constexpr size_t max_variables = 29;
// Reads as a normal exit with code 127, the shell's convention for a command that could not be
// run.
constexpr int not_started = W_EXITCODE(127, 0);

std::string variable_of(const tlv_c& arg)
{
    // Only the part after the last ':' names the variable: "x:vlan-id" becomes "vlan_id". Without
    // a colon, rfind gives npos, npos + 1 wraps to 0, and the whole label is used.
    const std::string_view label = arg.label_view();
    std::string name(label.substr(label.rfind(':') + 1));
    std::ranges::replace_if(
        name, [](char c) { return c == '<' || c == '>' || c == '-'; }, '_');
    return name + "=" + arg.to_string();
}

std::string path_of(std::string_view script)
{
    return cli_host_path(script.starts_with('/') ? std::string(script)
                                                 : std::string(CLI_PROGRAM_DIR) + "/" += script);
}

} // namespace

/// Gives the script's wait status.
int command_dispatcher_c::run_script(parse_context_c& context, command_token_data_c& command)
{
    tlv_ptrs_c args;
    // Arguments of the enclosing modes come first, and so are first to take the limited places.
    if (!is_exec_mode(command.mode_name))
        m_mode_stack.add_stack_commands(args);
    args.add(context);

    std::vector<std::string> variables{std::string("command_name=") + command.command_name.c_str()};
    for (const tlv_c* arg : args)
        if (arg->token_id != 0 && variables.size() < max_variables)
            variables.push_back(variable_of(*arg));
    std::vector<char*> environment;
    environment.reserve(variables.size() + 1);
    // The pointers refer into `variables`, which must not change until the script has started. The
    // script inherits nothing else from the shell's environment.
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    std::string path = path_of(command.show_function);
    char* const words[] = {path.data(), nullptr};
    // Text still buffered here would otherwise appear after the script's own output.
    std::fflush(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (const int error =
            posix_spawn(&child, path.c_str(), nullptr, nullptr, words, environment.data())) {
        error_print("%% Cannot run %s: %s\n", command.show_function.c_str(), std::strerror(error));
        return not_started;
    }
    int status = not_started;
    // A signal only interrupts the wait, which then resumes. On another failure the status stays
    // `not_started`.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}
