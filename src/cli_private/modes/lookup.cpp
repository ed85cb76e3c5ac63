// Parsing, help and completion across the modes that a session can reach.
#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/log/debug.h"
#include "platform/values/help_label.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

int g_cli_sticky_mode;

namespace {

// The end of the command or pipe segment that begins at `start`.
const char* segment_end(const char* start)
{
    return start + simple_lexer_c(start).get_next_command();
}

mode_c* get_start_mode(mode_tree_c& modes, const char* path)
{
    mode_c* mode = modes.get_mode(path, 0);
    if (!mode)
        cli_debug_history("mod: Couldn't find mode %s", path);
    return mode;
}

const char* current_mode_name(const mode_stack_view_c& stack)
{
    return stack.mode_name_at(stack.get_size() - 1);
}

// The stack entry from which the enclosing modes are tried, downwards.
int first_enclosing_entry(const mode_stack_view_c& stack, const mode_c& start)
{
    const int below_top = stack.get_size() - 2;
    return start.is_confined() ? std::min(below_top, 0) : below_top;
}

// One request for help or completion.
class completion_c {
public:
    completion_c(mode_tree_c& modes, parse_context_c& context, mode_stack_view_c& stack,
                 help_label_ptrs_c& labels, const char* line)
        : m_modes(modes), m_context(context), m_stack(stack), m_labels(labels), m_start(line),
          m_end(segment_end(line))
    {
    }

    void run(mode_c& start)
    {
        m_labels.modes_consulted = 0;
        m_stack.set_current_mode_index(mode_stack_view_c::top_entry);
        const bool found = complete_in(start);
        m_context.mode_name = start.get_fullname();

        const mode_c* found_mode = nullptr;
        if (!found && !g_cli_sticky_mode && !is_recognised())
            found_mode = complete_in_enclosing_modes(start);
        if (!pipe_follows())
            complete_in_global_mode();
        else if (complete_pipe_segments())
            found_mode = nullptr;

        if (!m_arguments.empty())
            static_cast<tlv_ptrs_c&>(m_context) = m_arguments;
        m_labels.found_mode.reset();
        if (found_mode)
            m_labels.found_mode = found_mode->get_fullname();
    }

private:
    bool pipe_follows() const { return m_context.result == CLI_FILTER_COMMAND; }

    // Whether the mode just tried knows the line, although it may have nothing to offer.
    bool is_recognised() const
    {
        return pipe_follows() || m_context.result == CLI_ERROR_INCOMPLETE_COMMAND ||
               m_context.result == CLI_ERROR_AMBIGUOUS_COMMAND;
    }

    // True when the mode has candidates for the current segment.
    bool complete_in(mode_c& mode)
    {
        const uint32_t before = m_labels.count();
        mode.get_command_complete(m_context, m_labels, m_start, m_end);
        if (m_arguments.empty())
            m_arguments = m_context;
        return m_labels.count() > before;
    }

    const mode_c* complete_in_enclosing_modes(const mode_c& start)
    {
        for (int i = first_enclosing_entry(m_stack, start); i >= 0; --i) {
            if (m_stack.is_virtual() && m_stack.is_virtual_base_at(i + 1))
                break;
            mode_c* mode = m_modes.get_mode(m_stack.mode_name_at(i), 0);
            if (!mode)
                break;
            m_stack.set_current_mode_index(i);
            ++m_labels.modes_consulted;
            if (complete_in(*mode)) {
                m_context.mode_name = mode->get_fullname();
                return mode;
            }
        }
        return nullptr;
    }

    void complete_in_global_mode()
    {
        if (mode_c* global = m_modes.find_mode(mode_path::global)) {
            ++m_labels.modes_consulted;
            const uint32_t first = m_labels.count();
            complete_in(*global);
            for (uint32_t i = first; i < m_labels.count(); ++i)
                m_labels[i]->in_every_mode = true;
        }
    }

    // Only the last segment's candidates are kept. True when there was a segment.
    bool complete_pipe_segments()
    {
        mode_c* output = m_modes.find_mode(mode_path::output);
        if (!output)
            return false;
        ++m_labels.modes_consulted;

        bool any = false;
        m_labels.piped_command.reset();
        while (pipe_follows() && advance_to_next_segment()) {
            if (!any)
                m_labels.piped_command = words_before_output();
            any = true;
            m_labels.clear();
            m_context.segment_start = m_start;
            if (!complete_in(*output)) {
                m_context.mode_name = output->get_fullname();
                break;
            }
        }
        return any;
    }

    // The command's words as the candidates at its pipe have them.
    std::optional<std::string> words_before_output() const
    {
        for (const help_label_c* label : m_labels)
            if (label->words_before && (label->name == "|" || label->name == ">"))
                return label->words_before;
        return std::nullopt;
    }

    bool advance_to_next_segment()
    {
        m_start = m_end;
        m_end = segment_end(m_start);
        return !text_trim({m_start, m_end}).empty();
    }

    mode_tree_c& m_modes;
    parse_context_c& m_context;
    mode_stack_view_c& m_stack;
    help_label_ptrs_c& m_labels;
    const char* m_start; // of the segment being completed
    const char* m_end;
    tlv_ptrs_c m_arguments; // of the first mode that matched any
};

} // namespace

command_token_data_c* mode_c::get_command(parse_context_c& context, const char* line,
                                          const char* end)
{
    CLI_TRACE(trace_bit::general, "mode: %s", get_fullname());
    context.result = CLI_OK;
    const scoped_value_c searching(context.current_mode, this);
    context.errors.push_error();
    return m_parse_tree.get_command(context, line, end);
}

int mode_c::get_command_complete(parse_context_c& context, help_label_ptrs_c& labels,
                                 const char* line, const char* end)
{
    CLI_TRACE(trace_bit::general, "mode: %s", get_fullname());
    const scoped_value_c searching(context.current_mode, this);
    context.errors.push_error();
    return m_parse_tree.get_command_complete(context, labels, line, end);
}

void mode_c::force_auto_complete(parse_context_c& context, help_label_ptrs_c& labels, FILE* stream,
                                 const char* line, const char* end)
{
    m_parse_tree.force_auto_complete(context, labels, stream, line, end);
    for (mode_c* extra : m_extra_modes) {
        // A tree follows up every label in the list that it is given, also those of another tree.
        help_label_ptrs_c own;
        extra->m_parse_tree.force_auto_complete(context, own, stream, line, end);
        own.set_ownership(ARRAY_BORROWS);
        for (help_label_c* label : own)
            if (!labels.add(label))
                delete label;
    }
}

command_token_data_c* mode_tree_c::get_command(parse_context_c& context, const char* path,
                                               const char* line)
{
    if (path && std::strcmp(path, mode_path::interface_autochange) == 0)
        path = "/exec/configure/if-port-channel-sub";
    mode_c* mode = get_mode(path, 0);
    if (!mode) {
        cli_debug_history("mod: Invalid mode %s", path ? path : "");
        return nullptr;
    }
    return mode->get_command(context, line, nullptr);
}

void mode_tree_c::get_command_complete(parse_context_c& context, mode_stack_view_c& stack,
                                       const char* line, help_label_ptrs_c& labels)
{
    constexpr std::string_view do_prefix = "do ";
    context.mode_name = nullptr;
    const char* path = current_mode_name(stack);
    if (starts_with_ignoring_case(line, do_prefix)) {
        if (std::strcmp(path, mode_path::exec) == 0)
            return;
        path = mode_path::exec;
        line += do_prefix.size();
    }
    if (mode_c* start = get_start_mode(*this, path))
        completion_c(*this, context, stack, labels, line).run(*start);
}

void mode_tree_c::force_auto_complete(parse_context_c& context, mode_stack_view_c& stack,
                                      const char* line, FILE* stream)
{
    mode_c* start = get_start_mode(*this, current_mode_name(stack));
    if (!start)
        return;
    const char* end = segment_end(line);
    help_label_ptrs_c labels;
    start->force_auto_complete(context, labels, stream, line, end);
    if (!labels.empty())
        return;

    for (int i = first_enclosing_entry(stack, *start); i >= 0; --i) {
        mode_c* mode = get_mode(stack.mode_name_at(i), 0);
        if (!mode)
            break;
        labels.clear();
        ++labels.modes_consulted;
        mode->force_auto_complete(context, labels, stream, line, end);
    }
}
