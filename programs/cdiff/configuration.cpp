#include "programs/cdiff/configuration.h"

#include "cli_private/common/config_lines.h"
#include "cli_private/common/text_util.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/running_config/line_expansion.h"
#include "programs/cdiff/config_text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

bool is_order_sensitive(const nv_rec_c& rec)
{
    const command_token_data_c& command = *rec.get_cmd_data();
    return command.has(attribute::dont_sort) || command.has(attribute::allow_duplicate) ||
           !rec.get_parent()->has_sorted_children();
}

configuration_c::configuration_c(clis_c& server, const std::vector<std::string_view>& blocks,
                                 bool is_indented)
    : m_is_indented(is_indented), m_modes{{&m_db.get_root(), 0}}, m_parsed(&server, "")
{
    if (!m_db.init(&server))
        throw std::runtime_error("the command definitions have no configuration mode");
    size_t lines = 0;
    for (const std::string_view block : blocks)
        lines += std::ranges::count(block, '\n') + 1;
    m_db.reserve(lines);
    for (const std::string_view block : blocks)
        for (config_lines_c lines(block); lines.next();)
            read_line(cli_take_whole_config_line(lines));
}

const std::vector<std::string>& configuration_c::unknown_lines(const nv_rec_c* parent) const
{
    static const std::vector<std::string> none;
    const auto found = m_unknown.find(parent);
    return found == m_unknown.end() ? none : found->second;
}

void configuration_c::read_line(std::string text)
{
    const size_t indent = text.find_first_not_of(" \t");
    cli_format_rbk_comment(text.data());
    // Blanks at the end may belong to a value.
    const std::string_view command =
        std::string_view(text).substr(std::min(text.find_first_not_of(" \t"), text.size()));
    // What is indented below a line that no definition knows was written for its mode, and stays
    // with it, for the shell that runs the difference to skip along with it.
    if (!m_blocks.takes(text, false)) {
        m_unknown[m_unknown_block.rec].push_back(
            std::string(indent - std::min(indent, m_unknown_block.indent), ' ').append(command));
        m_comment.clear();
        return;
    }
    if (command.starts_with("!!"))
        m_comment.append(m_comment.empty() ? "" : "\n").append(command);
    if (text_trim(command).empty() || command.starts_with('!'))
        return;

    const size_t depth = m_modes.size();
    while (m_is_indented && m_modes.size() > 1 && m_modes.back().indent >= indent)
        m_modes.pop_back();
    if (text_trim(command) != "exit")
        return store(command, indent);
    if (m_modes.size() == depth && depth > 1)
        m_modes.pop_back();
}

void configuration_c::store(std::string_view command, size_t indent)
{
    // No command holds a NUL byte: such a line stays as it is, for the shell to refuse.
    const bool is_command = command.find('\0') == command.npos;
    for (size_t depth = is_command ? m_modes.size() : 0; depth > 0; depth--) {
        m_parsed.line = command;
        nv_rec_c* const rec = m_modes[depth - 1].rec->add_sub_cmd(m_parsed);
        if (!rec)
            continue;
        join_continued(*rec);
        m_blocks_interact |= depth == 1 ? is_order_sensitive(*rec) : indent == 0;
        if (!m_comment.empty())
            rec->comment = std::exchange(m_comment, {});
        m_modes.resize(depth);
        if (*rec->chmode_name())
            m_modes.push_back({rec, indent});
        return;
    }
    m_blocks_interact |= indent == 0;
    m_unknown[m_modes.back().rec].emplace_back(command);
    m_comment.clear();
    m_blocks.refused();
    m_unknown_block = {m_modes.back().rec, indent};
}

/// A line that goes on is compared as the shell stores it: as one line, unless its command keeps
/// its lines.
void configuration_c::join_continued(nv_rec_c& rec)
{
    if (m_parsed.line.find(line_continuation) == std::string::npos ||
        m_parsed.command->has(attribute::store_multiline))
        return;
    m_parsed.args.del_label(line_continuation);
    std::string joined;
    cli_expand_command_line(joined, m_parsed.args);
    rec.update_record(joined, false);
}
