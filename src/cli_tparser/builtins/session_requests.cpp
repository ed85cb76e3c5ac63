// What the CLI server and the components ask of a session.
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/session/clic_syslog.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/log/debug.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/config_lock.h"
#include "platform/system/root.h"

#include <unistd.h>

// Becomes 1 in done_command() and is not set back here.
int clic_initialization_complete = 0;

namespace {

/// The session itself, the server or a registered component; another shell is none of them.
bool is_trusted(const _cli_data_t* data, const clic_c& session)
{
    // Without a request, or with one from this process, the session is asking itself.
    if (!data->request || data->pid == getpid())
        return true;
    // Cheaper than the search below and needs no lock, so requests of ordinary users end here.
    if (!cli_is_service_user(data->uid))
        return false;
    // Held until the return, because the list of components is shared and may not change during
    // the walk.
    const server_read_lock_c lock(*session.server(), session.server_lock());
    // The sender must be registered under its process number. A match named CLIC_COMPONENT is
    // another shell and is refused; a process without a match is refused as well.
    for (const comp_tag_c* tag : std::as_const(session.server()->comp_tags))
        if (tag->get_epid() == static_cast<uint32_t>(data->pid))
            return tag->get_name() != CLIC_COMPONENT;
    return false;
}

/// Null, after a note in the debug history, when the request lacks the field.
const char* required(const _cli_data_t* data, std::string_view label, const char* description)
{
    const char* text = data->args.string_or(label, nullptr);
    if (!text)
        cli_debug_history("dxc: Missing %s %s", description, data->args.string_or(field::command));
    return text;
}

const char* command_of(const _cli_data_t* data)
{
    return required(data, field::fq_command, "command line field");
}

// The edits of a database; false when the request is incomplete.

bool handle_command(const _cli_data_t* data, nv_db_c& db)
{
    // A missing line does not stop the function at once: the edit is skipped and the null pointer
    // becomes the false that reports an incomplete request.
    const char* fq = command_of(data);
    // Either the request or the setting of the whole database is enough to turn encryption on.
    const bool crypt =
        data->args.integer_or(field::command_crypt) || db.get_clis()->encrypt_passwords;
    if (fq)
        db.handle_single_cmd(fq, data->args.string_or(field::comment, nullptr), crypt, 0, 0);
    return fq;
}

bool add_command(const _cli_data_t* data, nv_db_c& db)
{
    const char* fq = command_of(data);
    // The database is marked as changed for a positive result alone. The return value says just
    // that the request was complete, so an add without effect still ends as CLI_OK.
    if (fq && db.add_command(fq, data->args.string_or(field::comment, nullptr), 0) > 0)
        db.set_changed(true);
    return fq;
}

bool del_command_line(const _cli_data_t* data, nv_db_c& db)
{
    const char* fq = command_of(data);
    // As with adding, a line that was not there leaves the mark alone and is no error.
    if (fq && db.del_command(fq) > 0)
        db.set_changed(true);
    return fq;
}

bool del_command_name(const _cli_data_t* data, nv_db_c& db)
{
    const char* parent = required(data, field::fq_parent, "CLI_FQ_PARENT_FIELD");
    const char* name = required(data, field::command_name, "CLI_COMMAND_NAME_FIELD");
    const char* key = data->args.string_or(field::key, nullptr);
    // The key is optional, but a key without its value makes the request incomplete. The value is
    // looked up just when there is a key, so a request without one leaves no note about it.
    const char* value = key ? required(data, field::key_value, "CLI_KEY_VALUE_FIELD for") : nullptr;
    // Tested after the lookups, so that a request lacking both parent and name gets a note for
    // each.
    if (!parent || !name || (key && !value))
        return false;
    if (db.del_command_name(parent, name, key, value))
        db.set_changed(true);
    return true;
}

// Puts the same checks before each edit: who asks, whether a file is being edited, and whether its
// database exists. The edit is a template argument, so each one gives a plain function that fits
// the table. A false from it becomes CLI_ERROR.
template <bool (*Edit)(const _cli_data_t*, nv_db_c&)>
int edit_request(_cli_data_t* data, clic_c& session)
{
    if (!is_trusted(data, session))
        return CLI_ERROR_PERMISSION;
    if (!session.is_file_config())
        return CLI_ERROR;
    // In file config mode but without a database, which the edits below could not do without, as
    // they take it by reference.
    if (!session.edited_db()) {
        const std::string_view request = data->args.string_or(field::command);
        cli_debug_history("nv:  Invalid %s state %s",
                          request == server_request::db_add_command ? "clic_nv_db_add"
                                                                    : "clic_nv_db_del_name",
                          request.data());
        return CLI_ERROR;
    }
    return Edit(data, *session.edited_db()) ? CLI_OK : CLI_ERROR;
}

// Ends the editing of a file on behalf of another session, saving the edits first. The process
// itself goes on, back at its prompt.
int terminate_session(_cli_data_t* data, clic_c& session)
{
    if (!is_trusted(data, session))
        return CLI_ERROR_PERMISSION;
    // Nothing is being edited, so there is nothing to save or unlock and the request counts as
    // done.
    if (!session.edited_db())
        return CLI_OK;
    // A failed save returns with the file still locked and still being edited, so the edits are
    // not lost.
    if (!session.save_nv_db())
        return cli_cmd_error(data, "Error saving %s", session.edited_file.c_str());
    // Clears the session's file name and unlocks the old one in a single step; the old string
    // lives until the call has ended.
    cli_unlock_config_file(std::exchange(session.edited_file, {}).c_str());
    session.exit_file();

    const char* user = data->args.string_or(field::session_username, "?");
    const char* terminal = data->args.string_or(field::session_tty, "?");
    std::printf("%% Session terminated by %s at %s\n", user, terminal);
    CLI_SYSLOG(msg_error_CLIC_SESSION_TERMINATED, user, terminal);
    // The notice appeared in the middle of the user's prompt, so a new one is shown. It is fetched
    // after exit_file() to match the mode that the session is in now.
    std::printf("%s", session.get_prompt());
    std::fflush(stdout);
    return CLI_OK;
}

int done_command(_cli_data_t*, void*)
{
    // Wakes a thread that waits on the semaphore for the end of initialization, while the flag
    // serves code that just looks.
    sem_post(&clic_initialization_done);
    clic_initialization_complete = 1;
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {server_request::db_handle_command, with_session<edit_request<handle_command>>},
    {server_request::db_add_command, with_session<edit_request<add_command>>},
    {server_request::db_del_command_line, with_session<edit_request<del_command_line>>},
    {server_request::db_del_command_name, with_session<edit_request<del_command_name>>},
    {"_cli_terminate_session_cmd", with_session<terminate_session>},
    {"_cli_done_command", done_command, BUILTIN_NO_SESSION},
};

} // namespace

builtin_table_t session_request_builtins()
{
    return table;
}
