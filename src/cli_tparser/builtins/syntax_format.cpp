#include "cli_tparser/builtins/syntax_format.h"

#include "cli_tparser/session/clic.h"
#include "platform/values/text.h"

namespace {

constexpr size_t last_group_column = 499;

void blank_readonly_parts(std::string& syntax)
{
    for (size_t at = 0; (at = syntax.find(pnode_name::readonly, at)) != std::string::npos;) {
        for (int depth = 0; at < syntax.size() && (syntax[at] != ']' || depth > 0); ++at) {
            depth += (syntax[at] == '[') - (syntax[at] == ']');
            syntax[at] = ' ';
        }
    }
}

std::string normalised(std::string_view syntax)
{
    std::string text;
    const auto add_blank = [&text] {
        if (!text.ends_with(' '))
            text += ' ';
    };
    for (const char c : syntax) {
        if (std::string_view("{}[]|").find(c) != std::string_view::npos) {
            add_blank();
            text += {c, ' '};
        } else if (is_space(c)) {
            add_blank();
        } else if (c != '\'') {
            text += c;
        }
    }
    return text;
}

std::string laid_out(std::string_view syntax, int number)
{
    constexpr std::string_view negation = " [ no ] ";
    constexpr std::string_view short_negation = "[no] ";
    std::string text = text_format("***(%d) ", number);
    std::vector<size_t> group_columns{text.size()};
    if (syntax.starts_with(negation)) {
        syntax.remove_prefix(negation.size());
        text += short_negation;
        group_columns[0] -= negation.size() - short_negation.size();
    }

    size_t line_start = 0;
    const auto break_line = [&](size_t column) {
        text.back() = '\n'; // in place of the blank behind the last word
        line_start = text.size();
        text.append(column, ' ');
    };
    size_t next_word_column = 0; // 0: the next word continues the line
    for (const std::string_view word : text_split(syntax, " ")) {
        if (word == "|") {
            break_line(group_columns.back());
            next_word_column = 0;
        } else if (word == "]" || word == "}") {
            next_word_column = group_columns.back() + (word == "}" ? 2 : 0);
            // A quoted bracket closes nothing.
            if (group_columns.size() > 1)
                group_columns.pop_back();
        } else if (word != "+" && next_word_column != 0) {
            break_line(next_word_column);
            next_word_column = 0;
        }
        if (word == "[" || word == "{") {
            if (text.size() - line_start > last_group_column)
                return text + "...too long...";
            group_columns.push_back(text.size() - line_start);
        }
        text.append(word).append(" ");
    }
    text.pop_back();
    return text;
}

} // namespace

std::string format_syntax(const char* syntax, int numbered)
{
    std::string text = syntax;
    blank_readonly_parts(text);
    text = normalised(text);
    return numbered ? laid_out(text, clic_g.syntax_number++) : text;
}
