#include "cli_tparser/shell_api/file_lines.h"

#include "cli_tparser/shell_api/shell_api.h"

bool qel_file_lines_c::next()
{
    while (m_lines.next()) {
        if (!m_blocks.takes(m_lines.line(), m_lines.goes_on())) {
            // A piece of a refused line was named with its first.
            if (!m_lines.continues())
                refuse(m_lines.number());
            continue;
        }
        if (m_lines.holds_nul()) {
            m_blocks.refused();
            refuse(m_lines.first_number());
            continue;
        }
        m_line = m_lines.meant();
        return true;
    }
    return false;
}

int qel_file_lines_c::ran(int result)
{
    if (result < 0)
        m_blocks.refused();
    return result;
}

void qel_file_lines_c::refuse(int number)
{
    m_refused_any = true;
    const std::string line(m_lines.line());
    qel_tamber_refuse_line(m_name, number, line.c_str());
}
