/*
 * Lets a file's lines run through a live dispatcher and leaves its settings as they were. The
 * constructor saves what it is about to change and moves to configuration mode, run() hands over
 * one line at a time, and the destructor restores the saved values. Call finish() after the last
 * line, because the destructor drops any text that is still pending.
 */
#include "cli_private/common/replay_seam.h"

#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/modes/mode_names.h"

// The initialisers copy the old settings before the body overwrites them; the destructor has no
// other source for them.
dispatcher_replay_c::dispatcher_replay_c(command_dispatcher_c& dispatcher)
    : m_dispatcher(dispatcher), m_typed_input(dispatcher.get_typed_input()),
      m_of_configuration(dispatcher.m_file_of_configuration),
      m_hides_lines(dispatcher.m_hides_file_lines)
{
    dispatcher.m_file_of_configuration = dispatcher.m_interactive;
    dispatcher.m_hides_file_lines.reset();
    dispatcher.set_config_mode();
    dispatcher.get_mode_stack().set_exit_notifications(false);
    dispatcher.set_typed_input(0);
    dispatcher.clear_pending_text();
    if (const acfg_callback_t callback = dispatcher.get_acfg_callback()) {
        int status = 0;
        callback(dispatcher.get_error_context(), string_c(std::string(43, '-') + "\n"), &status,
                 "");
    }
}

dispatcher_replay_c::~dispatcher_replay_c()
{
    m_dispatcher.clear_pending_text();
    // Modes that the lines left open are closed while exit notifications are still off, so the
    // order of this line and the next matters.
    m_dispatcher.pop_to(mode_path::configure);
    m_dispatcher.get_mode_stack().set_exit_notifications(true);
    m_dispatcher.set_typed_input(m_typed_input);
    m_dispatcher.m_hides_file_lines = m_hides_lines;
    m_dispatcher.m_file_of_configuration = m_of_configuration;
}

bool dispatcher_replay_c::run(const char* line, bool goes_on)
{
    const int result = m_dispatcher.handle_file_line(line, goes_on);
    // A line counts as harmless only if it succeeded, its command is known, and neither the
    // command nor its arguments hold a secret.
    const command_token_data_c* command = m_dispatcher.get_found_command();
    // What follows a ";" has not been parsed, so it may hold anything.
    m_harmless = result >= 0 && command && !command->has(attribute::has_password) &&
                 !m_dispatcher.found_secret() && !g_next_command;
    return result >= 0;
}

bool dispatcher_replay_c::finish()
{
    // With nothing pending there is nothing to run, and the answer is true.
    return !m_dispatcher.has_pending_text() ||
           m_dispatcher.handle_command("", nullptr, nullptr) >= 0;
}

void dispatcher_replay_c::report_not_applied(const char* file, int line_number,
                                             std::string_view line)
{
    m_dispatcher.clear_pending_text();
    m_dispatcher.report_not_applied(file, line_number, line);
}
