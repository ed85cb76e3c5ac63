// The dispatcher's life, its error messages and its command cache.
#include "cli_private/dispatch/command_dispatcher.h"

#include "cli_private/common/comment_lines.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/line_scope.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/grammar/parse_state.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/error_text.h"
#include "platform/values/msg.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

namespace {

/// The error that lies furthest into the line, of those that the modes tried have kept.
const context_error_c::slot_t* specific_error(const parse_context_c& context)
{
    const auto& slots = context.errors.slots();
    const auto furthest = std::ranges::max_element(slots, {}, &context_error_c::slot_t::position);
    return furthest == slots.end() ? nullptr : &*furthest;
}

/// For a context that kept no message.
const char* general_error(const parse_context_c& context)
{
    if (*context.get_error())
        return context.get_error();
    switch (context.result) {
    case CLI_ERROR_AMBIGUOUS_COMMAND:
        return "% Ambiguous command";
    case CLI_ERROR_INCOMPLETE_COMMAND:
        return "% Incomplete command";
    default:
        return "% Invalid command";
    }
}

} // namespace

command_dispatcher_c::command_dispatcher_c(match_c& matcher, db_recorder_c& recorder,
                                           unsigned interactive)
    : m_mode_stack(matcher, nullptr), m_matcher(matcher), m_recorder(recorder),
      m_interactive(interactive != 0)
{
    m_mode_stack.set_line_runner([this](const char* line) {
        // A collected comment is for the line collected after it. The comment that waits now is
        // for the line that made the batch run, or one after it.
        if (const std::string_view text = text_trim(line);
            text.starts_with("!!") || text == CLI_NO_COMMENT_LINE) {
            m_batch_comment = line;
            return int{CLI_OK};
        }
        const scoped_value_c comment(m_comment, std::exchange(m_batch_comment, {}));
        // A subclass may take what follows a ";" for a follow-up of its own line.
        const scoped_value_c next(g_next_command, nullptr);
        // The collected lines are whole: the backslash at the end of a value is no continuation.
        const scoped_value_c ends(m_line_ends, true);
        return handle_command(line, m_mode_stack.get_filter(), nullptr);
    });
}

command_dispatcher_c::~command_dispatcher_c()
{
    if (m_lock)
        wrq_destroy_lock(m_lock);
}

int command_dispatcher_c::init(clis_c* server)
{
    m_clis = server;
    const int result = server && (m_lock || server->create_lock(0, &m_lock));
    m_mode_stack.set_clis(server, m_lock);
    return result;
}

void command_dispatcher_c::build_clis_iib_cache()
{
    m_mode_stack.set_iib_cache(m_clis ? &m_clis->iib_cache : nullptr);
}

void command_dispatcher_c::build_local_iib_cache()
{
    if (!m_local_iib_cache)
        m_local_iib_cache = std::make_unique<iib_cache_c>();
    m_mode_stack.set_iib_cache(m_local_iib_cache.get());
}

int command_dispatcher_c::set_timeout(int seconds)
{
    return std::exchange(m_timeout, seconds);
}

void command_dispatcher_c::error_print(const char* format, ...)
{
    if (g_cli_bootstrap_command_mode || g_send_to_yelt)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = text_vformat(format, arguments);
    va_end(arguments);
    if (m_interactive)
        std::fputs(text.c_str(), stdout);
    else
        cli_debug_history("dis:  %s", text.c_str());
}

void command_dispatcher_c::print_caret(const char* line, const char* position, const char* text)
{
    parse_state_c::get_ginstance()->set_error_pos(line, position);
    // Nobody knows where the secrets of a line that does not parse are: keep it out of the history.
    if (!m_interactive)
        return error_print("%s in \"%s\"\n", text, cli_first_word(line).c_str());

    // A caret can use the line on the screen only when it is the very line that was parsed.
    const std::string_view screen =
        g_cli_screen_line && !cli_is_alias_expanded() ? g_cli_screen_line : line;
    std::string in_front;
    if (m_typed_input && g_cli_prompt_on_screen && !m_prompt.empty() && !std::strchr(line, '\n') &&
        screen.ends_with(line))
        (in_front = m_prompt) += screen.substr(0, screen.size() - std::strlen(line));
    string_c message;
    cli_get_error2(message, in_front.c_str(), line, position, text);
    error_print("%s\n", message.c_str());
}

void command_dispatcher_c::print_error(parse_context_c& context, const char* line)
{
    if (!context.error_position || !*context.error_position)
        return error_print("%% Incomplete command\n");
    if (const auto* specific = specific_error(context))
        print_caret(line, specific->position, specific->message.c_str());
    else
        print_caret(line, context.error_position, general_error(context));
}

int command_dispatcher_c::report_parse_error(parse_context_c& context, const char* text)
{
    m_mode_hold = false;
    if (context.result == CLI_OK_COMMAND_CONTINUE || context.result == CLI_ERROR_PARSE_ABORTED ||
        context.result == CLI_ERROR)
        return context.result;
    if (!context.error_position) {
        error_print("%% Incomplete command\n");
        return CLI_ERROR_INCOMPLETE_COMMAND;
    }

    if (m_interactive && cli_is_alias_expanded() && g_cli_prompt_on_screen)
        error_print("%s%s\n", m_prompt.c_str(), text);
    const auto* specific = specific_error(context);
    if (specific && specific->position >= context.error_position)
        print_caret(text, specific->position, specific->message.c_str());
    else
        print_caret(text, context.error_position, general_error(context));
    return context.result < 0 ? context.result : CLI_ERROR_INVALID_COMMAND;
}

void command_dispatcher_c::output_error(const char* component, const char* line, int code)
{
    if (code >= 0 || code == CLI_ERROR)
        return;
    const std::string name = text_upper(component ? component : "");
    switch (code) {
    case CLI_ERROR_LINE_TOO_LONG:
        return error_print("%% cli: command line too long\n");
    case CLI_ERROR_CANT_OPEN_MSG_QUE:
        return error_print("%% cli: %s not configured/enabled\n", name.c_str());
    case CLI_ERROR_MSG_QUE:
        return error_print("%% cli: couldn't communicate with %s, possibly not running\n",
                           name.c_str());
    case CLI_ERROR_INTERRUPTED:
        return error_print("%% cli: command canceled\n");
    default:
        return error_print("%% cli: %s %s\n", line ? line : "", cli_get_error_string(code));
    }
}

void command_dispatcher_c::add_cache_commands(const char* command, const char*)
{
    m_mode_stack.add_cache_commands(command, m_comment.c_str());
}

void command_dispatcher_c::send_cached()
{
    if (m_mode_stack.get_cache()->empty())
        return;
    // Taken out, so that a command that changes the mode does not send them all again.
    const cached_command_ptrs_c commands = std::exchange(*m_mode_stack.get_cache(), {});
    const scoped_value_c comment(m_comment);
    filter_c* filter = m_mode_stack.get_filter();
    const line_scope_c scope(*this, filter);
    restore_filter_commands(filter);

    for (const cached_command_c& cached : commands) {
        parse_context_c context(m_resolves_names && m_clis->get_dns_lookup(), m_typed_input, false);
        command_token_data_c* command = parse_afresh(context, cached.command.c_str());
        if (!command) {
            cli_debug_history("log: Error sending cached command (%s)",
                              cli_first_word(cached.command).c_str());
            continue;
        }
        // The recorder must hear of this line's clear passwords, not the leaving line's.
        std::string stored;
        cli_expand_command_line(stored, context, 0, m_record_flags);
        m_comment = cached.comment;
        m_confirmed_command = command; // when it was typed
        send_command(context, cached.command.c_str(), *command, CLI_REASON_EXECUTE, filter);
    }
}
