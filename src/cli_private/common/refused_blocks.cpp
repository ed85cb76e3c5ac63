#include "cli_private/common/refused_blocks.h"

#include "platform/values/text.h"

bool refused_blocks_c::takes(std::string_view line, bool goes_on)
{
    const std::string_view text = text_trim(line);
    // A blank line ends what went on behind a backslash, as it does for the shell.
    if (text.empty()) {
        m_continues = false;
        return true;
    }
    if (m_continues) {
        m_continues = goes_on;
        return m_taken;
    }
    // A comment is not continued: what follows it is a line of its own.
    if (text.starts_with('!'))
        return true;
    m_continues = goes_on;
    const size_t indent = line.find_first_not_of(" \t");
    if (m_refused_indent && indent > *m_refused_indent)
        return m_taken = false;
    m_refused_indent.reset();
    m_indent = indent;
    return m_taken = true;
}

std::string cli_not_applied_report(std::string_view file, int number, std::string_view shown)
{
    return text_format("%.*s:%d: invalid command, not applied: %.*s", int(file.size()), file.data(),
                       number, int(shown.size()), shown.data());
}
