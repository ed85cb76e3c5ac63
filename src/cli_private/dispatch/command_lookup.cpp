// From the text of a line to its command, in the modes of the stack.
#include "cli_private/common/config_lines.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/history_groups.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/editor/editor.h"
#include "platform/log/debug.h"
#include "platform/values/fq.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

namespace {

// Command names of the output mode, compared in take_output_segment to tell a trailing comment and
// the two kinds of redirection from a pipe.
constexpr char comment_command[] = "_cli_comment_cmd";
constexpr char redirect_command[] = "cli_redirection_cmd";
constexpr char append_command[] = "cli_redirection_append_cmd";

/// A rollback may undo a port's commands after its layer mode or its membership has changed.
constexpr const char* rollback_interface_modes[] = {
    "/exec/configure/if-ethernet-switch", "/exec/configure/if-eth-port-channel-switch",
    "/exec/configure/if-ethernet", "/exec/configure/if-eth-port-channel"};

const char* skip_blanks(const char* text)
{
    while (is_space(*text))
        ++text;
    return text;
}

// A failed match leaves mode_name as it was. Each command that fetch_command returns has passed
// through here, and parse_no_form relies on that when it builds a string_view from mode_name,
// which must not be null.
command_token_data_c* match_in(mode_c& mode, parse_context_c& context, const char* start,
                               const char* end)
{
    command_token_data_c* command = mode.get_command(context, start, end);
    if (command)
        context.mode_name = mode.get_fullname();
    return command;
}

/// The line was typed in one mode, but is to be recalled in the one that it belongs to.
void move_history_entry(const char* mode, int index)
{
    if (!gl_in_lib)
        return;
    if (index > 0)
        cli_history_set_group(mode);
    // Stack entries count from 0 and history levels from 1, so a command found in entry 0 is
    // stored at level 1 and one found in entry 2 at level 3.
    gl_history_set_level(gl_in_lib, index + 1, GL_LEVEL_ENCLOSING);
    gl_history_fix_group(gl_in_lib, find_history_group(mode));
}

/// The end of the segment at the lexer's cursor, over which the lexer moves.
const char* next_segment_end(simple_lexer_c& lexer)
{
    // The cursor is read before the call, because get_next_command moves it and returns only a
    // length.
    const char* start = lexer.cursor;
    return start + lexer.get_next_command();
}

} // namespace

// Dereferences m_clis, so parse_command returns early when there is none. The lists are fetched
// once for a context and kept when parse_no_form parses again with it.
void command_dispatcher_c::prepare_context(parse_context_c& context) const
{
    context.privilege = m_privilege;
    context.allow_shell = m_root;
    if (!context.lists.dynamic_tokens)
        context.lists = server_lists_of(*m_clis);
}

// Drops what an earlier attempt left behind. parse_no_form may parse a line several times, and
// without this the filters of each attempt would pile up in m_filter_commands.
command_token_data_c* command_dispatcher_c::parse_afresh(parse_context_c& context, const char* text)
{
    context.clear_errors();
    context.init_attr_data();
    context.mode_name = nullptr;
    m_filter_commands.clear();
    reset_line_output();
    prepare_context(context);
    return get_command(context, text);
}

// CLI_OK does not mean that there is something to run: for a blank line or one that starts with
// "!", m_found_command stays null. A caller has to look at both.
int command_dispatcher_c::parse_command(parse_context_c& context, const char* line)
{
    g_is_parameterized_cmd = 0;
    m_found_command = nullptr;
    m_exec_mode = false;
    if (!m_clis) {
        cli_debug_history("log: m_clis is not initialized!!");
        return CLI_ERROR_CLI_SERVER_COMMUNICATION;
    }
    m_error_text.clear();

    // One line stores one record: a line feed that no backslash puts there would store a record
    // that reads back as two lines, the second of them a command.
    if (const size_t feed = cli_stray_line_feed(line); feed != std::string_view::npos) {
        context.clear_errors();
        context.error_position = line + feed;
        context.result = CLI_ERROR_INVALID_COMMAND;
        // The refused line also ends a command that was being continued, so that the next line
        // starts anew.
        m_pending.clear();
        return report_parse_error(context, line);
    }

    const char* text = line;
    const bool blank = *skip_blanks(line) == '\0';
    // The text is cut at its last backslash: with "vlan 10 \" pending, a blank line parses "vlan
    // 10 ". Any other line is joined to the pending text by a line feed.
    if (!m_pending.empty() && blank) // it ends the command that was to be continued
        text = m_joined_text.assign(m_pending, 0, m_pending.rfind('\\')).c_str();
    else if (!m_pending.empty())
        text = m_joined_text.assign(m_pending).append("\n").append(line).c_str();
    else if (blank || *skip_blanks(line) == '!')
        return CLI_OK;
    // The lexer gets the line feed that the reader of the line took away, so the backslash is
    // followed by one. With m_line_ends set, a final backslash is an ordinary character. The sum
    // is built in a temporary first, because text may already point into m_joined_text.
    if (!blank && !m_line_ends && std::string_view(line).ends_with('\\'))
        text = (m_joined_text = std::string(text) + '\n').c_str();

    // Inside a word the separator would let a line pass for one of another mode.
    if (const char* separator = std::strchr(text, CLI_FQ_SEPARATOR)) {
        context.clear_errors();
        context.error_position = separator;
        context.result = CLI_ERROR_INVALID_COMMAND;
        return report_parse_error(context, text);
    }

    m_found_command = parse_afresh(context, text);
    // CLI_ERROR is left out because it marks an output segment that was refused after a message;
    // another attempt could print that message again.
    if (!m_found_command && context.result < 0 && context.result != CLI_ERROR)
        m_found_command = parse_no_form(context, text);
    if (!m_found_command) {
        // What follows a semicolon is dropped with the command that failed. The exchange leaves
        // null behind, so nobody can use or free the old pointer again.
        std::free(std::exchange(g_next_command, nullptr));
        return report_parse_error(context, text);
    }
    m_pending.clear();
    return CLI_OK;
}

/// A "no" form may repeat values of its command that its own syntax leaves out.
command_token_data_c* command_dispatcher_c::parse_no_form(parse_context_c& context,
                                                          const char* text)
{
    // Both early returns come before any new parse, so the context still holds the error of the
    // first attempt for the report.
    constexpr std::string_view negation = "no ";
    const char* start = skip_blanks(text);
    if (!std::string_view(start).starts_with(negation))
        return nullptr;
    // Shortened, these would remove more than was asked for: another interface, an allocation.
    const std::string_view positive = skip_blanks(start + negation.size());
    if (positive.starts_with("in") || positive.starts_with("alloc"))
        return nullptr;

    // The command without "no" must be valid as a whole before anything is cut off. For "no mtu
    // 9000 force" that is "mtu 9000 force"; then "no mtu 9000", "no mtu" and "no" are tried in
    // turn, and the first that parses in the same mode is taken.
    if (parse_afresh(context, positive.data())) {
        // Kept apart from the context, since parse_afresh sets mode_name to null before each
        // attempt.
        const std::string_view mode = context.mode_name;
        std::string shorter = text;
        for (size_t blank; (blank = shorter.rfind(' ')) != shorter.npos && blank > 0;) {
            shorter.resize(blank);
            command_token_data_c* command = parse_afresh(context, shorter.c_str());
            // The attempt may have left a position inside shorter, which the next round changes
            // and the return destroys.
            context.error_position = text;
            if (command && mode == context.mode_name)
                return command;
        }
    }
    // Parses the whole line once more, so that the error and its position belong to text, the
    // string that parse_command reports, and not to a shortened form.
    return parse_afresh(context, text);
}

command_token_data_c* command_dispatcher_c::get_command(parse_context_c& context, const char* line)
{
    simple_lexer_c lexer(line);
    // Most lines have nothing that could end a segment, and need not be lexed for that.
    const char* end = line + std::strcspn(line, "|>!");
    // A character found by strcspn only may end the segment, so the lexer decides. Otherwise it is
    // set to the end of the line, where no segment follows.
    if (*end)
        end = next_segment_end(lexer);
    else
        lexer.set(end);

    // Token handlers walk the run-time lists, whose entries the server frees and moves.
    std::optional<server_read_lock_c> lock;
    // Held until the return, so it covers the output segments as well as the command itself.
    if (m_clis)
        lock.emplace(*m_clis, m_lock);
    command_token_data_c* command = fetch_command(context, line, end);
    if (command && context.result == CLI_FILTER_COMMAND && !parse_output_segments(context, lexer))
        return nullptr;
    return command;
}

bool command_dispatcher_c::parse_output_segments(parse_context_c& context, simple_lexer_c& lexer)
{
    mode_c* output = m_clis->mode_tree.find_mode(mode_path::output);
    if (!output)
        return true;

    tlv_ptrs_c args;
    pnode_ptrs_c nodes;
    // Segments are parsed with the same context as the command. Its arguments and nodes are
    // therefore parked in args and nodes, and the scope exit swaps them back on every return.
    const auto swap_lists = [&] {
        args.swap(context);
        nodes.swap(context.matched_nodes);
    };
    swap_lists();
    const scope_exit_c restore(swap_lists);
    const scoped_value_c attributes(context.command_attributes);

    // Each segment's own parse sets the result anew, and the loop goes on while that result
    // announces another segment.
    while (context.result == CLI_FILTER_COMMAND) {
        const char* start = lexer.cursor;
        const char* end = next_segment_end(lexer);
        if (text_trim({start, end}).empty())
            break;
        context.clear_errors();
        context.error_position = start;
        context.clear();
        context.matched_nodes.clear();
        command_token_data_c* command = output->get_command(context, start, end);
        if (!command)
            return false;

        std::string text(start, end);
        if (context.result == CLI_SEMICOLON_COMMAND && g_next_command) {
            // With start at "| count; show clock" and " show clock" left in g_next_command, 19 -
            // 11 gives 8. The search runs back from index 7, finds the semicolon there and leaves
            // "| count". Semicolons in the rest are not considered, and if none is found min keeps
            // the text whole.
            const size_t through_semicolon = std::strlen(start) - std::strlen(g_next_command);
            text.resize(std::min(text.size(), text.rfind(';', through_semicolon - 1)));
        }
        if (!take_output_segment(context, *command, text, args)) {
            context.result = CLI_ERROR;
            return false;
        }
    }
    return true;
}

/// Notes what one segment asks for. False, after a message, when it cannot be had.
bool command_dispatcher_c::take_output_segment(parse_context_c& segment,
                                               command_token_data_c& command,
                                               const std::string& text,
                                               const tlv_ptrs_c& piped_args)
{
    // Comes before the test for a redirection, so a comment after the file name is still stored.
    if (command.command_name == comment_command) {
        cli_expand_command_line(m_comment, segment);
        return true;
    }
    if (redirection) // the output is gone already
        return true;

    segment.del_label(line_continuation);
    std::string words;
    cli_expand_command_line_log(words, segment, true);
    filter_redir_log_str += cli_mask_password_words(words);
    filter_redir_str.append(" ").append(text_trim(text));
    // Once set by one segment, the flag stays set for those that follow.
    filter_redir_has_secret =
        filter_redir_has_secret || cli_has_secret(segment) || words.find("password") != words.npos;

    const bool appends = command.command_name == append_command;
    if (appends || command.command_name == redirect_command) {
        if (appends && g_cli_zipped_redirection) {
            std::printf("Error: can't append to compressed file\n");
            return false;
        }
        redirection = 1;
        redirection_append = appends;
        pinfo_redirection = create_legacy_param(segment, command, text.c_str(), nullptr);
        // Later segments add no filters once redirection is set, so gzip stays the last one and
        // compresses what the others let through.
        return pinfo_redirection && (!g_cli_zipped_redirection || m_filter_commands.add("gzip"));
    }

    // Only the filter's own words may remain; if none do, the segment adds nothing and is
    // accepted.
    for (const char* label : {"|", ">>", ">"})
        segment.del_label(label);
    if (!cli_protect_pipe_patterns(segment))
        return false;
    cli_expand_command_line(words, segment);
    std::string piped;
    cli_expand_command_line_log(piped, piped_args, true);
    return words.empty() || cli_translate_pipe(piped.c_str(), words.c_str(), m_filter_commands);
}

// Searches the top mode, then during a rollback the other interface modes, and last the enclosing
// modes.
command_token_data_c* command_dispatcher_c::fetch_command(parse_context_c& context,
                                                          const char* start, const char* end)
{
    g_cli_loop_it = 0;
    mode_c* mode = m_mode_stack.get_mode(m_mode_stack.get_size() - 1);
    // A mode that nobody defined has no commands, but the session can still leave it.
    if (!mode && m_clis)
        mode = m_clis->get_mode(get_mode_name(), 0);
    if (!mode) {
        cli_debug_history("mod: Invalid mode %s", get_mode_name());
        return nullptr;
    }

    m_mode_stack.set_current_mode_index(mode_stack_c::top_entry);
    if (command_token_data_c* command = match_in(*mode, context, start, end))
        return command;
    if (g_load_file_from_rollback == 1 && mode->is_interface()) {
        for (const char* name : rollback_interface_modes) {
            // The assignment to mode outlasts the loop: if nothing matches, is_confined below is
            // asked of the last of these modes that exists.
            mode_c* other = m_clis->mode_tree.find_mode(name);
            if (auto* command = other ? match_in(*(mode = other), context, start, end) : nullptr)
                return command;
        }
    }

    // With these results the search ends here, so an enclosing mode cannot claim a line that the
    // top mode found ambiguous or incomplete.
    switch (context.result) {
    case CLI_ERROR_AMBIGUOUS_COMMAND:
    case CLI_ERROR_INCOMPLETE_COMMAND:
    case CLI_ERROR_PARSE_ABORTED:
    case CLI_OK_COMMAND_CONTINUE:
        return nullptr;
    default:
        // Confinement holds for typed input only; dispatch_file sets m_typed_input to 0, so lines
        // of a file can still reach the enclosing modes.
        return fetch_in_enclosing_modes(context, start, end, mode->is_confined() && m_typed_input);
    }
}

command_token_data_c* command_dispatcher_c::fetch_in_enclosing_modes(parse_context_c& context,
                                                                     const char* start,
                                                                     const char* end, bool confined)
{
    // With three entries, 1 and then 0 are tried; with one entry the loop does not run and only
    // the global mode is left.
    const int below_top = m_mode_stack.get_size() - 2;
    for (int i = below_top; i >= 0 && !g_cli_sticky_mode; --i) {
        if (m_mode_stack.is_virtual() && m_mode_stack.is_virtual_base_at(i + 1))
            break;
        // A confined mode skips the entries between itself and the bottom one, which is still
        // searched.
        mode_c* mode = confined && i > 0 ? nullptr : m_mode_stack.get_mode(i);
        if (!mode)
            continue;
        // Set before the match and left in place on success, so the index tells in which entry the
        // command was found.
        m_mode_stack.set_current_mode_index(i);
        if (command_token_data_c* command = match_in(*mode, context, start, end)) {
            move_history_entry(mode->get_fullname(), i);
            return command;
        }
        // Unlike in fetch_command, an ambiguous or incomplete match does not stop the search here;
        // the next mode outward is tried.
        if (context.result == CLI_ERROR_PARSE_ABORTED || context.result == CLI_OK_COMMAND_CONTINUE)
            return nullptr;
    }

    mode_c* global = m_clis->mode_tree.find_mode(mode_path::global);
    command_token_data_c* command = global ? match_in(*global, context, start, end) : nullptr;
    if (!command)
        return nullptr;
    // While a peer is managed, everything but leaving is the peer's to run.
    if (const std::string_view text = text_trim({start, end});
        g_send_to_yelt && text != "exit" && text != "end") {
        // The text is compared as typed, so a shortened "ex" is refused even where the global mode
        // accepts it.
        context.result = CLI_ERROR_INVALID_COMMAND;
        return nullptr;
    }
    gl_history_fix_group(gl_in_lib, GL_GROUP_GLOBAL);
    return command;
}
