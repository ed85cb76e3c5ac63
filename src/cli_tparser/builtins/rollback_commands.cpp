// Returning to a saved configuration, and replacing the running or candidate one by a file.
#include "cli_private/common/scoped_value.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/tokens/files/file_listing.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/candidate.h"
#include "cli_tparser/builtins/file_transfer.h"
#include "cli_tparser/builtins/saving.h"
#include "cli_tparser/session/clic_syslog.h"
#include "cli_tparser/session/file_lock.h"
#include "platform/log/debug.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/config_lock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/uri/locations.h"
#include "platform/values/text.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int fail(const std::string& message)
{
    std::printf("%s\n", message.c_str());
    return CLI_ERROR;
}

/// The same, for a failure whose cause errno holds.
int fail_for_errno(const std::string& message)
{
    clic_print_failure(message);
    return CLI_ERROR;
}

// Prints the cancel note itself on anything but a yes, so its callers just return CLI_OK.
bool goes_on_with_rollback(const char* what)
{
    const std::string question = std::string(what) + " is modified, continue with rollback?";
    if (clic_get_yes_no(question.c_str(), "n") == CLIC_ANSWER_YES)
        return true;
    std::printf("%% Rollback canceled\n");
    return false;
}

int clic_rollback_cmd(_cli_data_t* data, clic_c& session)
{
    if (session.is_file_config())
        return fail("% Cannot call rollback in candidate-config mode");
    if (session.server()->is_config_dirty() && !goes_on_with_rollback("Configuration"))
        return CLI_OK;
    // Number 0 stands for the start-up configuration as it was loaded, which is picked further
    // down; the existence test on the numbered path applies to it as well.
    uint32_t number = 0;
    cli_get_uinteger(data, "<rollback-number>", &number);
    const std::string saved = cli_saved_config_path(number);
    if (!clic_can_access(saved, F_OK))
        return fail(text_format("%% Rollback number %u doesn't exist", number));

    file_lock_c lock;
    fixed_string_c holder, since;
    // The next line reads errno, so no call that could change it may come between. With the lock
    // taken, the candidate takes part. With holder "bob", or an empty holder and an errno such as
    // ENOENT, with_candidate is true but locked is not, and the rollback is refused. An empty
    // holder with EACCES gives false: this user may not edit the candidate, and the rollback goes
    // on without it.
    const bool locked = lock.lock(CLIC_CANDIDATE, session.user.name.c_str(), holder, since);
    // One who may not edit the candidate rolls back the rest, and leaves the candidate alone.
    const bool with_candidate = locked || !holder.empty() || errno != EACCES;
    if (!locked && with_candidate)
        return fail("% Cannot rollback, " + clic_candidate_lock_refusal(holder, since));
    // Its owner may be editing it, and would commit those edits over the rollback: the server can
    // look at the lock for one who cannot.
    if (!with_candidate && cli_get_owners_lock_holder(CLIC_CANDIDATE, holder, since) != CLI_OK)
        return fail("% Cannot rollback, cannot learn whether candidate-config is locked");
    // Here holder comes from the server's answer and not from the failed lock above, which left it
    // empty.
    if (!with_candidate && !holder.empty())
        return fail("% Cannot rollback, " + clic_candidate_lock_refusal(holder, since));
    if (clic_c::is_file_changed(CLIC_CANDIDATE)) {
        // Its next commit would undo the rollback, and its owner could not tell.
        if (!with_candidate)
            return fail("% Cannot rollback, candidate-config is modified and only its owner may "
                        "reset it");
        // A second question besides the one about the running configuration, as a yes here gives
        // up the candidate's edits: the file is overwritten at the end.
        if (!goes_on_with_rollback(CLIC_CANDIDATE))
            return CLI_OK;
    }

    // After the questions: the configuration may change while one waits for its answer.
    const clic_temp_file_c running, changes;
    if (!running.take_running_config())
        return fail_for_errno("% Failed to setup rollback (1)");
    if (!changes)
        return fail_for_errno("%Error creating tmp file.");
    const clic_readable_config_c target(number == 0 ? cli_startup_config_as_loaded() : saved);
    // The order of the paths matters: the difference leads from the running configuration to the
    // target, so dispatching it turns the first into the second. Swapped, it would undo what the
    // target holds.
    const clic_difference_t difference =
        clic_write_difference(running.path(), target.path(), changes);
    if (difference == clic_difference_t::failed)
        return fail("% Failed to setup rollback (cdiff)");
    // Leaves before the save and the reset of the candidate, so a rollback without differences
    // changes nothing, not even a modified candidate.
    if (difference == clic_difference_t::none) {
        std::printf("%% No changes found\n");
        return CLI_OK;
    }
    // Stands in for the name of the temporary file, which would tell the user nothing.
    const std::string shown = text_format("changes to rollback-config-%u", number);
    if (!session.dispatch_file(changes.path(), shown.c_str(), true))
        return fail("% Error in rollback (dispatch)");
    // Reached after a successful dispatch alone, so a rollback that fails halfway does not replace
    // the saved configuration.
    if (clic_write_mem(data, &session) != CLI_OK)
        return fail("% Error in rollback (write mem)");
    // Has to follow the save: the candidate is copied from the start-up configuration, which holds
    // the result of the rollback only from then on.
    if (with_candidate)
        clic_file_copy_startup(session, CLIC_CANDIDATE);
    return CLI_OK;
}

// `path` is where the contents are read and changes on the way: as named, then resolved, then a
// temporary copy. `shown` keeps what the user typed and is what messages and the log must use.
struct replacement_t {
    std::string path;
    std::string shown; ///< as it was typed, but without a password
};

// Like other refusals by the user, this is CLI_OK and not an error.
int replace_canceled()
{
    std::printf("Canceled file replace operation\n");
    return CLI_OK;
}

void log_replace(const clic_c& session, const replacement_t& file, const char* replaced)
{
    CLI_SYSLOG(msg_error_CLIC_FILE_REPLACE, file.shown.c_str(), session.user.name.c_str(),
               replaced);
}

// Needs the candidate's lock, which replace_candidate() takes before the call and gives back when
// this fails. On success the session is left with the new configuration as its edited database,
// not yet written to the candidate.
int load_into_candidate(clic_c& session, const replacement_t& file)
{
    // The candidate is given up only once all of its replacement has been read.
    const bool loaded = session.load_config_file(file.path, CLIC_CANDIDATE);
    if (loaded && clic_file_copy_startup(session, CLIC_CANDIDATE))
        return CLI_OK;
    // The caller made sure that the session was not in file config mode, so being in it now is the
    // work of the load. It is undone, or the user would be left editing a candidate whose lock is
    // about to be released.
    if (session.is_file_config()) {
        session.exit_file();
        session.edited_file.clear();
    }
    return loaded ? fail_for_errno("% Couldn't clear candidate-config")
                  : fail("Couldn't load " + file.shown);
}

int replace_candidate(_cli_data_t* data, clic_c& session, const replacement_t& file)
{
    if (session.is_file_config())
        return fail("% Please exit file config mode before replacing candidate-config");
    // The three answers differ: a yes commits the old edits first and stops if that fails, a no
    // goes on and lets the replacement overwrite them, and no answer cancels the command.
    if (clic_c::is_file_changed(CLIC_CANDIDATE)) {
        const int answer = clic_get_yes_no("Candidate config is modified, Commit changes ?", "n");
        if (answer == CLIC_ANSWER_NONE)
            return replace_canceled();
        if (answer == CLIC_ANSWER_YES && clic_file_commit(data, session) != CLI_OK)
            return CLI_ERROR;
    }
    // Taken after the question, so that the lock is not held while the user thinks.
    if (!clic_lock_candidate(session))
        return CLI_ERROR;
    // From here a failure has to give the lock back, as the steps before it did not hold one.
    if (load_into_candidate(session, file) != CLI_OK) {
        cli_unlock_config_file(CLIC_CANDIDATE);
        return CLI_ERROR;
    }

    log_replace(session, file, CLIC_CANDIDATE);
    session.edited_db()->set_changed(true);
    // The database was read from another path; from here the session's edited file is the
    // candidate, and this is set before the save so that the contents go there and not back to
    // their source.
    session.edited_file = clic_config_path(CLIC_CANDIDATE);
    // The result is kept because the session leaves for exec mode whether or not the save worked.
    const bool saved = clic_save_edited_file(session);
    session.pop_to_exec();
    return saved ? CLI_OK : CLI_ERROR;
}

// Applies just the differences to the running configuration. Unlike a rollback, it neither saves
// the result nor touches the candidate.
int replace_running(_cli_data_t* data, clic_c& session, const replacement_t& file)
{
    const clic_temp_file_c changes, running;
    // Checked before the user is asked anything, so that a full or unwritable disk does not waste
    // an answer.
    if (!changes) {
        // Writing the debug history may change errno, and fail_for_errno() reports the cause from
        // it.
        const int error = errno;
        cli_debug_history("sys: Couldn't create tmp file for replace config %s",
                          file.shown.c_str());
        errno = error;
        return fail_for_errno("%Couldn't create a tmp file forreplace config");
    }
    if (const int saved = clic_offer_to_save(data, session); saved != CLI_OK)
        return saved == CLI_ERROR_INTERRUPTED ? replace_canceled() : CLI_ERROR;
    // Taken after the question about saving, since the running configuration can change while that
    // waits.
    if (!running.take_running_config())
        return fail_for_errno("% Couldn't replace config " + file.shown +
                              ",(get of running failed)");
    // As in a rollback, the running configuration comes first, so the changes lead from it to the
    // file.
    if (clic_write_difference(running.path(), file.path, changes) == clic_difference_t::failed)
        return fail("% Failed to setup replace config (cdiff)");

    log_replace(session, file, "running-config");
    const bool applied =
        session.dispatch_file(changes.path(), ("changes to " + file.shown).c_str(), true);
    // Prints 50 blanks and a newline: the width pads the single space.
    std::printf("%50.50s\n", " ");
    return applied ? CLI_OK : fail("% Error in replace config (dispatch running diffs)");
}

// Turns a URL or a file name into a private temporary copy in steps: fetch or resolve, open,
// check, copy. Then it hands that copy to the replacement of the candidate or of the running
// configuration, neither of which looks at the original again.
int clic_replace(_cli_data_t* data, clic_c& session)
{
    replacement_t file;
    // Stays null when the source lies on the switch. This decides three things below: whether the
    // path is resolved, how it is opened, and whether the file is deleted at the end.
    const char* fetched = nullptr;
    if (const char* url = nullptr; cli_get_string(data, "<src-uop>", &url)) {
        file.shown = clic_url_without_password(url);
        if (clic_get_file(data, url, &fetched, &session) != CLI_OK) {
            cli_debug_history("dxc: Couldn't find remote file: %s", file.shown.c_str());
            return CLI_ERROR;
        }
        // A URL may name a local file; clic_get_file() then succeeds without a fetched copy and
        // the path is taken from the URL.
        file.path = fetched ? fetched : clic_local_path(url);
    } else if (const char* name = nullptr; cli_get_string(data, "<filename>", &name)) {
        file.path = file.shown = filename_unquoted(name);
    } else {
        cli_debug_history("dxc: Couldn't find filename: %s", "<filename>");
        return CLI_ERROR;
    }
    // A file of the switch is read where its links lead, and only on the file system it names.
    if (!fetched) {
        const std::optional<std::string> resolved = uri_resolve_switch_path(file.path);
        if (!resolved)
            return fail("% " + cli_normal_path(file.path) + ": " + std::strerror(errno));
        file.path = *resolved;
    }
    const std::string host_path = cli_host_path(file.path);
    // Covers the error returns below too, so a fetched copy does not stay behind. A file of the
    // user's own is left alone. The guard refers to host_path, which therefore has to be declared
    // before it.
    const scope_exit_c remove_fetched([&] {
        if (fetched)
            unlink(host_path.c_str());
    });

    // Opening a pipe for reading would wait for a writer.
    const unique_fd_c opened(fetched ? open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                     : uri_open_resolved(file.path, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    // The test looks at the open descriptor and not at the path, so it judges the very file that
    // is copied below. Directories, devices and pipes are refused with the same message as a file
    // that cannot be opened.
    if (!opened || fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return fail("%Error, you don't have read permissionfor " + file.shown);
    // An empty file would otherwise count as a configuration without any lines, and the difference
    // would remove everything.
    if (status.st_size == 0)
        return fail("% " + file.shown + " is an empty file");
    // What the file held when it was opened, wherever its path leads by now. A save renumbers the
    // saved configurations, and the replacement may be one of them.
    const clic_temp_file_c wanted;
    const unique_fd_c own(
        wanted ? open(cli_host_path(wanted.path()).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC) : -1);
    // A temporary file that could not be made gives descriptor -1 above, so this one test covers
    // creating, opening and filling it.
    if (!own || !cli_copy_contents(opened.get(), own.get()))
        return fail_for_errno("%Couldn't create a tmp file forreplace config");
    // `wanted` lives until this function returns, so the copy exists for as long as the
    // replacement reads it.
    file.path = wanted.path();
    return cli_is_set(data, "candidate-configuration") ? replace_candidate(data, session, file)
                                                       : replace_running(data, session, file);
}

constexpr builtin_t table[] = {
    {"clic_rollback_cmd", with_session<clic_rollback_cmd>},
    {"clic_replace", with_session<clic_replace>},
};

} // namespace

builtin_table_t rollback_builtins()
{
    return table;
}
