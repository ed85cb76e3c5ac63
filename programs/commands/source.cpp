// source SCRIPT [ARGUMENTS]
//
// Runs a program of the script directory or, as sys/NAME, one of the system's scripts. The "source"
// pipe comes here too, with the command's output as standard input.
#include "cli_private/dispatch/output_pipes.h"
#include "cli_tparser/builtins/program_template.h"
#include "cli_tparser/process/spawn.h"
#include "platform/system/root.h"
#include "qel/handler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

extern "C" int qel_source(param_info_cpp_* block)
{
    constexpr std::string_view system_prefix = "sys/";
    const std::string name = static_cast<const char*>(block->args[0]->value);
    // Normalised by itself, a name cannot climb out of its directory.
    const std::string script =
        name.starts_with(system_prefix)
            ? "/orva/bin/cli-scripts" + cli_normal_path(name.substr(system_prefix.size()))
            : cli_get_script_dir() + cli_normal_path(name);
    const std::string path = cli_host_path(script);
    auto argv =
        clic_typed_words(block->arg_count > 1 ? static_cast<char*>(block->args[1]->value) : "");
    if (!argv || access(path.c_str(), R_OK) != 0) {
        std::printf("%% Cannot run %s: %s\n", script.c_str(), std::strerror(argv ? errno : EINVAL));
        return 1;
    }
    argv->insert(argv->begin(), path);
    // A script that was copied to the switch is not executable.
    if (access(path.c_str(), X_OK) != 0)
        argv->insert(argv->begin(), "/bin/sh");
    return clic_fork_exec(*argv, STDIN_FILENO, STDOUT_FILENO) == 0 ? 0 : 1;
}
