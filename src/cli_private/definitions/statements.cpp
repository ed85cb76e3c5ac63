#include "cli_private/definitions/statements.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view white_space = " \t\n\v\f\r";

// Collects statements from the lines of one file.
class statement_cutter_c {
public:
    statement_cutter_c(std::string_view path, const std::function<void(statement_t&)>& handle)
        : m_handle(handle)
    {
        m_statement.file = path;
    }

    void add_line(std::string_view line)
    {
        ++m_line;
        const auto first = line.find_first_not_of(white_space);
        if (first == std::string_view::npos || line[first] == '/')
            return;
        if (line[first] == '#') {
            const std::string marker(line.substr(first));
            m_marker_pending |= parse_line_number(marker.c_str(), &m_marker_line, m_marker_file);
            return;
        }
        if (first == 0)
            begin_text();
        cut(line);
    }

    void end_statement()
    {
        if (!m_statement.text.empty())
            m_handle(m_statement);
        m_statement.text.clear();
    }

private:
    void begin_text()
    {
        end_statement();
        m_quoted = false;
        if (!m_marker_pending)
            return;
        m_marker_pending = false;
        m_follows_markers = true;
        m_marked_file = m_marker_file;
        m_statement.file = m_marked_file;
        m_statement.line = m_marker_line;
    }

    void cut(std::string_view line)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') {
                m_quoted = !m_quoted;
            } else if (line[i] == ';' && !m_quoted) {
                append(line.substr(start, i - start));
                end_statement();
                start = i + 1;
            }
        }
        append(line.substr(start));
    }

    void append(std::string_view piece)
    {
        if (m_statement.text.empty()) {
            piece.remove_prefix(std::min(piece.find_first_not_of(white_space), piece.size()));
            if (!m_follows_markers)
                m_statement.line = m_line;
        }
        m_statement.text += piece;
    }

    const std::function<void(statement_t&)>& m_handle;
    statement_t m_statement;
    int m_line = 0;
    bool m_quoted = false;

    // A marker takes effect at the next line that is not indented.
    bool m_marker_pending = false;
    int m_marker_line = 0;
    char m_marker_file[source_name_size] = "";
    bool m_follows_markers = false;
    std::string m_marked_file;
};

} // namespace

std::string_view take_line(std::string_view& text)
{
    auto line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

void for_each_statement(std::string_view text, std::string_view path,
                        const std::function<void(statement_t&)>& handle)
{
    statement_cutter_c cutter(path, handle);
    while (!text.empty())
        cutter.add_line(take_line(text));
    cutter.end_statement();
}

bool parse_line_number(const char* marker, int* line, char* file)
{
    int number = 0;
    int name_start = 0;
    if (std::sscanf(marker, "# %9d %n", &number, &name_start) != 1)
        return false;
    std::string_view name = marker + name_start;
    const auto closing_quote = name.find('"', 1);
    if (!name.starts_with('"') || closing_quote == std::string_view::npos)
        return false;
    name = name.substr(1, closing_quote - 1);
    file[name.copy(file, source_name_size - 1)] = '\0';
    *line = number;
    return true;
}
