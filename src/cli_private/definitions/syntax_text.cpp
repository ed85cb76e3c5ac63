/*
 * Rewrites the text of a syntax statement in two separate ways. The schema path overwrites braces
 * and a leading optional "no" with blanks, so the string keeps its length and positions found
 * earlier stay valid; it then writes the text twice if that "no" was there. The listing path cuts
 * out the read-only parts, brings the blanks into one fixed form, and feeds the result character
 * by character to a small state machine that puts in line breaks and indentation.
 */
#include "cli_private/definitions/syntax_text.h"

#include "cli_private/grammar/definition_state.h"

#include <algorithm>
#include <vector>

namespace {

constexpr auto npos = std::string::npos;
constexpr std::string_view read_only_mark = "__readonly__";
constexpr std::string_view blanks_and_quotes = " \"'";

// Braces are needed only around alternatives and around what is repeated.
void blank_needless_braces(std::string& syntax)
{
    // A brace still open, and whether a bar was met while it was the innermost one. Square
    // brackets are not tracked, so the bar in "{ [a | b] }" counts for the brace and keeps it.
    struct open_group_t {
        std::size_t start;
        bool has_alternatives;
    };
    std::vector<open_group_t> open;
    const auto end = std::min(syntax.find(read_only_mark), syntax.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (syntax[i] == '{') {
            open.push_back({i, false});
        } else if (syntax[i] == '|' && !open.empty()) {
            open.back().has_alternatives = true;
        } else if (syntax[i] == '}' && !open.empty()) {
            // A '+' after the closing brace, with or without blanks between, marks a repeated
            // group: "{ a b } +" keeps its braces, while in "{ a b } c" both turn into blanks.
            const auto next = syntax.find_first_not_of(' ', i + 1);
            if (!open.back().has_alternatives && (next == npos || syntax[next] != '+'))
                syntax[open.back().start] = syntax[i] = ' ';
            open.pop_back();
        }
    }
}

// Where the bracket that is open at `from` closes.
std::size_t find_closing(std::string_view text, std::size_t from, char opening, char closing)
{
    // The depth starts at 1 because the opening bracket lies before `from`. An unclosed bracket
    // gives npos.
    for (int depth = 1; from < text.size(); ++from) {
        depth += (text[from] == opening) - (text[from] == closing);
        if (depth == 0)
            return from;
    }
    return npos;
}

// The first brace must close at the very last character: "{a} | {b}" also starts and ends with
// braces, but they are not a pair, so it is left alone.
void blank_outer_braces(std::string& syntax)
{
    const auto first = syntax.find_first_not_of(blanks_and_quotes);
    if (first == npos || syntax[first] != '{')
        return;
    const auto last = syntax.find_last_not_of(blanks_and_quotes);
    if (find_closing(syntax, first + 1, '{', '}') == last)
        syntax[first] = syntax[last] = ' ';
}

bool blank_leading_optional_no(std::string& syntax)
{
    // The pieces are blanked in a copy, so a partial match such as "[notify]", which fails at the
    // missing ']', leaves the caller's text untouched.
    std::string blanked = syntax;
    std::size_t at = 0;
    for (const std::string_view piece : {"[", "no", "]"}) {
        at = blanked.find_first_not_of(blanks_and_quotes, at);
        if (at == npos || blanked.compare(at, piece.size(), piece) != 0)
            return false;
        blanked.replace(at, piece.size(), piece.size(), ' ');
    }
    syntax = std::move(blanked);
    return true;
}

std::string without_read_only_parts(std::string syntax)
{
    // A part ends before the bracket that closes the group around it, or at the end of the text.
    // That bracket stays, so "[ __readonly__ b ]" becomes an empty pair.
    for (auto at = syntax.find(read_only_mark); at != npos; at = syntax.find(read_only_mark, at))
        syntax.replace(at, std::min(find_closing(syntax, at, '[', ']'), syntax.size()) - at, 1,
                       ' ');
    return syntax;
}

// One blank between words, and on both sides of each bracket and bar.
std::string normalise_blanks(std::string_view syntax)
{
    std::string result;
    // An empty result also gets a blank, so "[no] ip" becomes " [ no ] ip"; the prefix test in
    // lay_out_syntax depends on that leading blank.
    const auto separate = [&result] {
        if (!result.ends_with(' '))
            result += ' ';
    };
    for (const char c : syntax) {
        if (std::string_view("{}|[]").find(c) != npos) {
            separate();
            result += c;
            separate();
        } else if (c == ' ') {
            separate();
        } else if (c != '\'') {
            result += c;
        }
    }
    return result;
}

class syntax_layout_c {
public:
    explicit syntax_layout_c(bool on_one_line) : m_on_one_line(on_one_line) {}

    void add(char c)
    {
        if (c == '{' || c == '[')
            open_group();
        else if (c == '|')
            begin_alternative();
        else if (c == '}' || c == ']')
            close_group(c == '}');
        else if (c != ' ')
            add_to_words();
        m_text += c;
    }

    const std::string& text() const { return m_text; }

private:
    enum class last_t { nothing, opening, closing, word };

    void open_group()
    {
        // A group right after another opening or a bar stays on that line.
        if (m_last != last_t::opening)
            new_line(m_level);
        m_saved_levels.push_back(m_level++);
        m_last = last_t::opening;
    }

    void begin_alternative()
    {
        if (!m_on_one_line)
            m_text += '\n';
        indent(enclosing_level());
        m_level = enclosing_level() + 1;
        m_last = last_t::opening;
    }

    void close_group(bool mandatory)
    {
        m_level = enclosing_level() + (mandatory ? 1 : 0);
        if (!m_saved_levels.empty())
            m_saved_levels.pop_back();
        m_last = last_t::closing;
    }

    void add_to_words()
    {
        // Blanks do not touch m_last, so a run of words such as "ip address" raises the level
        // once.
        if (m_last == last_t::closing)
            new_line(m_level);
        if (m_last != last_t::word)
            ++m_level;
        m_last = last_t::word;
    }

    void new_line(std::size_t level)
    {
        if (m_on_one_line)
            return;
        m_text += '\n';
        indent(level);
    }

    void indent(std::size_t level) { m_text.append(2 * level, ' '); }
    std::size_t enclosing_level() const
    {
        return m_saved_levels.empty() ? 0 : m_saved_levels.back();
    }

    const bool m_on_one_line;
    std::string m_text;
    std::size_t m_level = 0;
    std::vector<std::size_t> m_saved_levels;
    last_t m_last = last_t::nothing;
};

} // namespace

std::string massage_syntax_for_xsd(std::string_view statement)
{
    constexpr std::string_view directive = "syntax";
    if (!g_xsd || !statement.starts_with(directive))
        return std::string(statement);

    std::string syntax(statement.substr(directive.size()));
    std::replace(syntax.begin(), syntax.end(), '\t', ' ');
    blank_needless_braces(syntax);
    blank_outer_braces(syntax);
    // Outer braces are gone by now, so a "[no]" just inside them is found too. "syntax [no]
    // shutdown" gives, apart from extra blanks, "syntax shutdown | no shutdown".
    if (blank_leading_optional_no(syntax))
        return "syntax " + syntax + " | no " + syntax;
    return "syntax" + syntax;
}

std::string lay_out_syntax(std::string_view syntax, bool on_one_line)
{
    constexpr std::string_view optional_no = " [ no ] ";
    const auto normalised = normalise_blanks(without_read_only_parts(std::string(syntax)));
    const bool negatable = normalised.starts_with(optional_no);

    syntax_layout_c layout(on_one_line);
    for (const char c : std::string_view(normalised).substr(negatable ? optional_no.size() : 0))
        layout.add(c);
    return (negatable ? "[no] " : "") + layout.text();
}
