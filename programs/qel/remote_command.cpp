#include "programs/qel/remote_command.h"

#include "cli_private/common/session_seam.h"
#include "cli_private/common/switches.h"
#include "cli_tparser/process/spawn.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <unistd.h>

int run_remote_command(const char* host, const char* vrf, const char* password, const char* command)
{
    constexpr std::string_view absent = "none", descriptor = "fd:";
    if (command == absent) {
        std::fputs("% No file named on the remote host\n", stderr);
        return EXIT_FAILURE;
    }
    if (password != absent) {
        const std::string_view text = password;
        const auto fd = text.starts_with(descriptor)
                            ? text_to_number<int>(text.substr(descriptor.size()))
                            : std::nullopt;
        if (!fd) {
            std::fputs("qel: the password must be given as fd:N\n", stderr);
            return EXIT_FAILURE;
        }
        // ssh closes the descriptors that it inherits, so its helper reads this process's.
        setenv("QEL_PASSWORD_FILE", text_format("/proc/%d/fd/%d", getpid(), *fd).c_str(), 1);
        setenv("SSH_ASKPASS", (cli_install_dir() + "/bin/qel-askpass.sh").c_str(), 1);
        setenv("SSH_ASKPASS_REQUIRE", "force", 1);
    }
    if (vrf != absent)
        clic_vrf_name_to_id_to_env(vrf);
    g_cli_execution_mode = 1;
    const int status = clic_fork_exec(
        {"ssh", "-T", "-e", "none", "-o", "NumberOfPasswordPrompts=1", "--", host, command},
        STDIN_FILENO, STDOUT_FILENO);
    return status == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
