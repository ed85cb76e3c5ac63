#include "programs/clis/confirmed_commit.h"

#include "cli_private/common/scoped_value.h"
#include "platform/aaa/role_check.h"
#include "platform/log/syslog.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "programs/clis/startup_config.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char FALLBACK_PATH[] = "/bootflash/routing-sw/pconfig.unconfirmed";
constexpr char CANDIDATE_SNAPSHOT[] = "/bootflash/routing-sw/config/.candidate-config.orig";
constexpr save_origin_t ROLLBACK_ORIGIN{CLI_SERVER_COMPONENT, "rollback of an unconfirmed commit"};
constexpr int DEFAULT_SECONDS = 600;

std::optional<cli_duration_t> g_deadline;

bool drop_fallback()
{
    return unlink(cli_host_path(FALLBACK_PATH).c_str()) == 0 || errno == ENOENT;
}

/// What was undone counts as edits of the candidate again, so that it is kept to be mended.
void reopen_candidate()
{
    const std::string path = cli_host_path(CLI_STARTUP_CONFIG);
    const std::optional<std::string> startup = cli_read_file(path);
    if (!startup || !cli_replace_file(cli_host_path(CANDIDATE_SNAPSHOT), *startup,
                                      cli_saved_config_copy_mode(path)))
        cli_syslog(LOG_ERR, "The undone commit is kept only as saved configuration 1");
}

/// Starts a shell that runs one line and reads `input`; its output goes to our log. -1 on failure.
pid_t start_shell(const std::string& line, int input)
{
    const std::string program = cli_host_path(CLI_PROGRAM_DIR) + "/qel";
    const char* argv[] = {"qel", "-c", line.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, program.c_str(), &files, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return error ? -1 : pid;
}

/// A shell does it, since commands may have handlers that only a shell can run.
bool return_to_fallback()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const unique_fd_c answers(ends[0]);
    // To the question whether changes are to be saved first.
    cli_write_all(unique_fd_c(ends[1]).get(), "n\n");
    const pid_t shell =
        start_shell(std::string("configure replace ") + FALLBACK_PATH, answers.get());

    wrq_release_process_lock();
    const scope_exit_c take_turn(wrq_acquire_process_lock);
    int status = 0;
    return shell > 0 && TEMP_FAILURE_RETRY(waitpid(shell, &status, 0)) == shell && status == 0;
}

void roll_back(server_t& server)
{
    const bool undone = return_to_fallback();
    if (g_deadline)
        return; // The file is that of a later commit by now.
    if (undone && save_running(server, ROLLBACK_ORIGIN) && drop_fallback()) {
        reopen_candidate();
        return cli_syslog(LOG_NOTICE, "The commit was not confirmed, and is rolled back");
    }

    cli_syslog(LOG_CRIT, "The commit was not confirmed, and cannot be rolled back before a reload");
    undo_unconfirmed_commit();
    server.db.mark_dirty();
}

/// What ran before the commit, if we may take the sender's word for it; else what was saved.
std::string fallback_of(const _cli_data_t* data)
{
    const char* before = data->args.string_or(field::value, nullptr);
    if (before && (cli_is_service_user(data->uid) || aaa_uid_is_admin(data->uid)))
        return before;
    return cli_read_file(cli_host_path(cli_saved_config_path(1))).value_or("");
}

int commit_confirm(server_t&, _cli_data_t* data)
{
    // An empty file would be refused as a replacement.
    const std::string fallback = fallback_of(data);
    // It is read by no one who may not read the start-up configuration.
    const mode_t mode =
        cli_saved_config_copy_mode(cli_host_path(CLI_STARTUP_CONFIG)) | S_IRUSR | S_IWUSR;
    if (!cli_replace_file(cli_host_path(FALLBACK_PATH), fallback.empty() ? "!\n" : fallback, mode))
        return cli_cmd_error(data, "The commit will not be rolled back: %s", std::strerror(errno));
    const int seconds = data->args.integer_or("<seconds>", DEFAULT_SECONDS);
    g_deadline = cli_clock_now() + std::chrono::seconds(seconds);
    cli_cmd_printf(data, "The commit is rolled back in %d seconds unless another confirms it\n",
                   seconds);
    return CLI_OK;
}

int stop_commit_confirm(server_t&, _cli_data_t* data)
{
    if (!g_deadline)
        return CLI_ERROR;
    if (!drop_fallback()) {
        cli_cmd_printf(data, "%% Cannot confirm the commit: %s\n", std::strerror(errno));
        return CLI_ERROR_PERMISSION;
    }
    g_deadline.reset();
    return CLI_OK;
}

constexpr server_command_t commands[] = {
    {server_request::commit_confirm, commit_confirm},
    {server_request::stop_commit_confirm, stop_commit_confirm},
};

} // namespace

void undo_unconfirmed_commit()
{
    const std::optional<std::string> fallback = cli_read_file(cli_host_path(FALLBACK_PATH));
    if (!fallback)
        return;
    // A start cut short may have stored it already, and once is enough. The file goes last, so
    // that a start cut short before then does all this again.
    const bool stored = startup_holds(*fallback) || store_startup(*fallback, ROLLBACK_ORIGIN);
    if (stored)
        reopen_candidate();
    if (stored && drop_fallback()) {
        std::fputs("clis: an unconfirmed commit was taken out of the startup configuration\n",
                   stderr);
    } else {
        std::perror("clis: an unconfirmed commit stays in the startup configuration");
    }
}

void watch_confirmed_commit(server_t& server)
{
    if (!g_deadline || cli_clock_now() < *g_deadline)
        return;
    g_deadline.reset();
    static bool told = false;
    if (const int error = start_job([&server] { roll_back(server); })) {
        // Tried again in a while: the commit stays unconfirmed until it is rolled back.
        g_deadline = cli_clock_now() + std::chrono::seconds(1);
        if (!std::exchange(told, true))
            cli_syslog(LOG_ERR, "Cannot roll back the unconfirmed commit yet: %s",
                       std::strerror(error));
    } else {
        told = false;
    }
}

void register_confirmed_commit_commands(server_t& server)
{
    register_commands(server, commands);
}
