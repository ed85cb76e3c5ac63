// Editing, clearing and committing the candidate configuration.
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/candidate.h"
#include "cli_tparser/builtins/saving.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/log/debug.h"
#include "platform/system/config_lock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"

#include <unistd.h>

namespace {

constexpr char reset_problem[] = "% Couldn't load candidate-config, reset problem.";

/// A candidate without edits stands for the start-up configuration. Were it left behind by a save,
/// its next commit would undo what was saved, and show none of that among its changes.
bool follow_startup(clic_c& session)
{
    // A file being edited, or a candidate with edits, is left alone, so no work is overwritten
    // here.
    if (session.is_file_config() || clic_c::is_file_changed(CLIC_CANDIDATE))
        return true;
    const auto startup = clic_read_startup();
    const auto snapshot = cli_read_file(cli_host_path(clic_snapshot_path(CLIC_CANDIDATE)));
    // If either text cannot be read the candidate stays as it is and this succeeds. If the
    // start-up configuration was saved since the last reset, it differs from the snapshot and the
    // candidate is copied anew.
    return !startup || !snapshot || *startup == *snapshot ||
           clic_file_copy_startup(session, CLIC_CANDIDATE);
}

bool open_candidate(clic_c& session)
{
    const std::string path = clic_config_path(CLIC_CANDIDATE);
    // An accessible candidate is brought up to date, any other is made from the start-up
    // configuration; true here means that this failed. Access is tested again below because a
    // reset file may still be closed to this user.
    if (clic_can_access(path, R_OK | W_OK) ? !follow_startup(session)
                                           : !clic_file_copy_startup(session, CLIC_CANDIDATE))
        clic_print_failure(reset_problem);
    else if (!clic_can_access(path, R_OK | W_OK))
        std::printf("Error, you don't have write permission for %s\n", CLIC_CANDIDATE);
    else if (!session.load_config_file(CLIC_CANDIDATE))
        std::printf("Couldn't load %s\n", CLIC_CANDIDATE);
    else
        return true;
    return false;
}

int clic_file_edit(_cli_data_t*, clic_c& session)
{
    if (session.is_file_config()) {
        const std::string& path = session.edited_file;
        // Prints the part after the last slash. Without a slash, rfind gives npos, and adding 1
        // wraps to 0, the whole path.
        std::printf("You are already editing %s. \n", path.c_str() + (path.rfind('/') + 1));
        return CLI_ERROR;
    }
    if (!clic_lock_candidate(session))
        return CLI_ERROR;
    if (open_candidate(session))
        return CLI_OK;
    // On success the lock is kept for the editing. Here it must be released, or a failed attempt
    // would keep other users out.
    cli_unlock_config_file(CLIC_CANDIDATE);
    return CLI_ERROR;
}

int clic_clear_file_candidate(_cli_data_t*, clic_c& session)
{
    if (session.is_file_config())
        std::printf("%% Please exit file config mode before clearing\n");
    else if (!clic_file_copy_startup(session, CLIC_CANDIDATE))
        clic_print_failure("% Couldn't clear candidate-config");
    else
        return CLI_OK;
    return CLI_ERROR;
}

bool apply_changes(clic_c& session, const clic_temp_file_c& changes)
{
    if (cli_debug_commit)
        std::printf("clic dispatch file: %s\n", changes.path());
    if (session.dispatch_file(changes.path(), (std::string("changes to ") + CLIC_CANDIDATE).c_str(),
                              true)) {
        CLI_SYSLOG(msg_error_CLIC_COMMIT);
        return true;
    }
    // Nothing is undone here: commands that were already applied stay until the user rolls back.
    std::printf("%% Error commiting %s\n", CLIC_CANDIDATE);
    std::printf("%% Please enter 'rollback' to recover from this error\n");
    CLI_SYSLOG(msg_error_CLIC_FAILED_COMMIT);
    return false;
}

/// The candidate is in effect: saves it, and starts it afresh from what was saved.
bool settle(_cli_data_t* data, clic_c& session, bool must_save)
{
    // Saving comes before the reset. The other way round, the candidate would be overwritten with
    // the old start-up configuration.
    if (must_save && clic_write_mem(data, &session) != CLI_OK) {
        std::printf("%%Error commiting %s, (write mem)\n", CLIC_CANDIDATE);
        return false;
    }
    // A failed reset does not fail the commit, which is in effect by now; the edited database then
    // keeps its changed mark.
    if (clic_file_copy_startup(session, CLIC_CANDIDATE) && session.is_file_config())
        session.edited_db()->set_changed(false);
    return true;
}

constexpr builtin_t table[] = {
    {"clic_file_edit", with_session<clic_file_edit>},
    {"clic_clear_file_candidate", with_session<clic_clear_file_candidate>},
    {"clic_file_commit", with_session<clic_file_commit>},
};

} // namespace

// Compares the running configuration with the candidate and runs the resulting commands, then
// saves. Failures before the changes are dispatched leave the running configuration as it was.
int clic_file_commit(_cli_data_t* data, clic_c& session)
{
    // A session in file mode may go on without the file, since save_nv_db below writes its edits.
    if (!clic_can_access(clic_config_path(CLIC_CANDIDATE), F_OK) && !session.is_file_config()) {
        std::printf("%% Configuration file %s doesn't exist\n", CLIC_CANDIDATE);
        std::printf("%% Couldn't commit %s\n", CLIC_CANDIDATE);
        return CLI_ERROR;
    }
    if (!follow_startup(session)) {
        clic_print_failure(reset_problem);
        return CLI_ERROR;
    }
    // Both files last until the end of the function: the copy of the running configuration is
    // needed again for a confirmed commit.
    const clic_temp_file_c changes, running;
    if (!changes) {
        clic_print_failure("%Couldn't create tmp file");
        cli_debug_history("sys: Couldn't create tmp file %s", "file_commit");
        return CLI_ERROR;
    }
    // Also false when the temporary file could not be made, so that needs no check of its own.
    if (!running.take_running_config()) {
        clic_print_failure(std::string("% Couldn't commit ") + CLIC_CANDIDATE +
                           ", (get of running)");
        return CLI_ERROR;
    }
    // cdiff reads the file, so edits held by the session have to be written before the comparison.
    if (session.is_file_config() && !session.save_nv_db()) {
        clic_print_failure(std::string("% Error saving ") + CLIC_CANDIDATE);
        return CLI_ERROR;
    }
    const clic_difference_t difference =
        clic_write_difference(running.path(), clic_config_path(CLIC_CANDIDATE), changes);
    if (difference == clic_difference_t::failed) {
        std::printf("%% Couldn't commit %s\n", CLIC_CANDIDATE);
        return CLI_ERROR;
    }

    // CLI_ERROR says that no commit was waiting. After any other failure one may still be undone.
    const int confirmation = clic_stop_commit_confirm_cmd(data, session);
    // CLI_OK means that a waiting commit has been dealt with, so the work goes on in both cases.
    if (confirmation != CLI_OK && confirmation != CLI_ERROR)
        return confirmation;
    if (difference == clic_difference_t::none) {
        // Stays quiet when a waiting commit was stopped, as the command then did have an effect.
        if (confirmation == CLI_ERROR)
            std::printf("%% No Changes\n");
        // An earlier commit may have got no further than the running configuration.
        return settle(data, session, clic_may_be_unsaved(session)) ? CLI_OK : CLI_ERROR;
    }

    // When applying fails, settle is skipped and the candidate keeps its edits.
    if (!apply_changes(session, changes) || !settle(data, session, true))
        return CLI_ERROR;
    if (!cli_is_set(data, "confirmed"))
        return CLI_OK;
    // This copy was taken before the changes were applied, so it holds the configuration to return
    // to if the commit is not confirmed.
    const std::optional<std::string> before = cli_read_file(cli_host_path(running.path()));
    if (before && clic_send_commit_confirm(data, session, *before) == CLI_OK)
        return CLI_OK;
    // The commit is applied and saved by now; the error concerns just the missing automatic
    // rollback.
    std::printf("%% The commit is in effect, and will not be rolled back by itself\n");
    return CLI_ERROR;
}

builtin_table_t candidate_builtins()
{
    return table;
}
