/*
 * Reads configuration text line by line and writes lines so that they read back unchanged. The
 * reader looks one line ahead to decide whether a trailing backslash continues, and the writer
 * adds a guard blank wherever that backslash belongs to the value.
 */
#include "cli_private/common/config_lines.h"

#include "platform/values/text.h"

namespace {

constexpr std::string_view blanks = " \t";

std::string_view without_return(std::string_view line)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view first_line_of(std::string_view text)
{
    return without_return(text.substr(0, text.find('\n')));
}

} // namespace

bool cli_config_line_is_guarded(std::string_view line)
{
    const size_t last = line.find_last_not_of(blanks);
    return last != line.npos && line[last] == '\\' && last + 1 < line.size();
}

bool cli_config_line_goes_on(std::string_view line, bool continues)
{
    line = without_return(line);
    // An exclamation mark begins a comment only on a line of its own; within a continued line it
    // is plain text, and the backslash still counts.
    return line.ends_with('\\') && (continues || !text_trim(line).starts_with('!'));
}

bool config_lines_c::may_go_on() const
{
    return cli_config_line_goes_on(m_line, m_continues);
}

bool config_lines_c::next()
{
    if (m_rest.empty())
        return false;
    // Must come first: `m_goes_on` still describes the previous line here, and `may_go_on` below
    // reads the new `m_continues`.
    m_continues = m_goes_on;
    m_line = first_line_of(m_rest);
    // Without a newline, `find` gives npos and the minimum becomes size - 1, so the whole rest is
    // consumed.
    m_rest.remove_prefix(std::min(m_rest.find('\n'), m_rest.size() - 1) + 1);
    ++m_number;
    if (!m_continues)
        m_first_number = m_number;
    m_goes_on = may_go_on() && !m_rest.empty() && !text_trim(first_line_of(m_rest)).empty();
    return true;
}

std::string_view config_lines_c::meant() const
{
    std::string_view line = m_line;
    // Exactly one character goes: the backslash that found no continuation, or one guard blank. A
    // backslash followed by two blanks thus keeps one of them.
    if (!m_goes_on && (may_go_on() || cli_config_line_is_guarded(line)))
        line.remove_suffix(1);
    return line;
}

void cli_append_config_line(std::string& text, std::string_view line, size_t indent)
{
    text.append(indent, ' ');
    for (size_t end; (end = line.find('\n')) != line.npos; line.remove_prefix(end + 1)) {
        // Inside the line, a backslash before the newline is where it goes on, as typed.
        const std::string_view part = line.substr(0, end);
        text.append(part).append(cli_config_line_is_guarded(part) ? " \n" : "\n");
    }
    // A guard is also added to a line that already looks guarded, since reading takes one blank
    // off.
    const bool needs_guard = cli_config_line_is_guarded(line) || line.ends_with('\\');
    text.append(line).append(needs_guard ? " \n" : "\n");
}

std::string cli_take_whole_config_line(config_lines_c& lines)
{
    std::string text(lines.meant());
    while (lines.goes_on() && lines.next())
        text.append("\n").append(lines.meant());
    return text;
}

size_t cli_stray_line_feed(std::string_view text)
{
    for (size_t at = text.find('\n'); at != text.npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\\')
            return at;
    return text.npos;
}
