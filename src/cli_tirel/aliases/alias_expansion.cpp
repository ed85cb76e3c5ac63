#include "cli_private/grammar/cli_lexer.h"
#include "cli_tirel/aliases/aliases.h"
#include "platform/values/text.h"

#include <utility>

#include <glib.h>

int g_cli_alias_found;
int g_cli_expanded;
int g_cli_replace;
tirel_cmd_alias_t* g_cli_alias_match;
char g_cli_alias_expanded[QEL_LINE_SIZE];

namespace {

constexpr size_t max_name = 31;
constexpr size_t max_line = QEL_LINE_SIZE - 1;
constexpr size_t max_arguments = 10;

bool overflowed;

std::string_view first_word(const char* start)
{
    return {start, std::strcspn(start, " ")};
}

std::string substitute(std::string_view expansion, std::string_view arguments)
{
    // A word is emptied when it is used.
    std::vector<std::string_view> words = text_split(arguments, " ");
    words.resize(max_arguments);
    std::string out;
    const auto append_unused = [&] {
        for (std::string_view& word : words)
            if (!word.empty())
                out.append(" ").append(std::exchange(word, {}));
    };

    for (size_t i = 0; i < expansion.size(); ++i) {
        const char marker = expansion[i] == '$' && i + 1 < expansion.size() ? expansion[i + 1] : 0;
        if (marker == '*')
            append_unused();
        else if (marker >= '1' && marker <= '9')
            out += std::exchange(words[marker - '1'], {});
        else {
            out += expansion[i];
            continue;
        }
        ++i;
    }
    append_unused();
    return out;
}

tirel_cmd_alias_t* expand_once(const char* line, std::string& out);

tirel_cmd_alias_t* expand_after_do(std::string_view word, const char* rest, std::string& out)
{
    if (!rest || !equals_ignoring_case(word, "do"))
        return nullptr;
    tirel_cmd_alias_t* alias = expand_once(rest, out);
    if (alias)
        out.insert(0, "do ");
    return alias;
}

// `out` is written only when an alias is returned, and must not hold the line.
tirel_cmd_alias_t* expand_once(const char* line, std::string& out)
{
    const char* start = skip_spaces(line);
    if (!start)
        return nullptr;
    const std::string_view word = first_word(start);
    const char* rest = start[word.size()] ? start + word.size() + 1 : nullptr;
    if (rest)
        g_cli_replace = 1;
    if (!tirel_cmd_alias_list() || word.size() > max_name)
        return nullptr;
    if (tirel_cmd_alias_t* alias = expand_after_do(word, skip_spaces(rest), out))
        return alias;

    char name[max_name + 1];
    set_text_field(name, word);
    tirel_cmd_alias_t* alias = tirel_cmd_alias_lookup(name);
    if (!alias)
        return nullptr;
    g_cli_alias_found = 1;
    // Otherwise an alias whose text begins with its own name would grow with every round.
    if (std::string_view(line).starts_with(alias->expansion))
        return nullptr;

    g_cli_expanded = 1;
    if (std::strchr(alias->expansion, '$'))
        out = substitute(alias->expansion, rest ? rest : "");
    else if (rest)
        out.assign(alias->expansion).append(" ").append(rest);
    else
        out = alias->expansion;
    return alias;
}

// Two rounds, for an alias of an alias. False when the line stands as it is.
bool expand(const char* line, std::string& out)
{
    g_cli_alias_found = g_cli_expanded = 0;
    g_cli_alias_match = expand_once(line, out);
    if (!g_cli_alias_match)
        return false;
    if (std::string again; expand_once(out.c_str(), again))
        out = std::move(again);
    return true;
}

bool store(const std::string& text, char* out)
{
    overflowed = text.size() > max_line;
    if (overflowed)
        g_cli_expanded = 0;
    else
        std::memcpy(out, text.c_str(), text.size() + 1);
    return !overflowed;
}

// The length of the quoted or parenthesised word at `start`.
size_t enclosed_length(const char* start)
{
    simple_lexer_c lexer(start);
    lex_token_c word;
    lexer.get_next(&word);
    return std::max<size_t>(lexer.cursor - start, 1);
}

// Where the command or file after the next '|' or '>' begins; the terminator when there is none.
const char* next_piped_word(const char* c)
{
    for (bool at_word_start = true; *c;) {
        if (*c == '|' || *c == '>')
            return c + 1 + std::strspn(c + 1, " >");
        if (at_word_start && (*c == '"' || *c == '\'' || *c == '('))
            c += enclosed_length(c);
        else
            at_word_start = is_space(*c++);
    }
    return c;
}

} // namespace

char* skip_spaces(const char* text)
{
    while (text && *text == ' ')
        ++text;
    return text && *text && *text != '\n' ? const_cast<char*>(text) : nullptr;
}

char* cli_dollar_subst(const char* expansion, const char* arguments)
{
    return strdup(substitute(expansion, arguments ? arguments : "").c_str());
}

tirel_cmd_alias_t* tirel_expand_alias(const char* line, int, char* out)
{
    std::string text;
    tirel_cmd_alias_t* alias = expand_once(line, text);
    return alias && store(text, out) ? alias : nullptr;
}

tirel_cmd_alias_t* tirel_expand_check_do(const char* word, const char* rest, char* out)
{
    std::string text;
    tirel_cmd_alias_t* alias = expand_after_do(word, rest, text);
    return alias && store(text, out) ? alias : nullptr;
}

bool tirel_alias_too_long()
{
    return overflowed;
}

char* tirel_cmd_alias_name(const char* line, char* out)
{
    overflowed = false;
    if (!out)
        out = g_cli_alias_expanded;
    if (std::string text; expand(line, text) && store(text, out))
        return out;
    return line && *line ? const_cast<char*>(line) : nullptr;
}

char* tirel_cmd_alias_name_list(const char* line, GSList** list)
{
    g_cli_replace = 0;
    char* start = skip_spaces(line);
    const std::string word(start ? first_word(start) : "");
    tirel_cmd_alias_name(line, nullptr);
    if (word.empty() || word.size() > max_name)
        return nullptr;

    for (const GSList* cell = tirel_cmd_alias_list(); cell; cell = cell->next) {
        const auto* alias = static_cast<const tirel_cmd_alias_t*>(cell->data);
        if (std::string_view(alias->name).starts_with(word))
            tirel_cmd_alias_add_list(alias->expansion, alias->name, list);
    }
    return g_cli_expanded ? g_cli_alias_expanded : start;
}

char* tirel_expand_alias_behind_pipe(const char* line, int* too_long)
{
    *too_long = std::exchange(overflowed, false);
    if (!line || !tirel_cmd_alias_list())
        return const_cast<char*>(line);

    std::string changed;
    const char* text = line;
    for (const char* word = next_piped_word(text); *word; word = next_piped_word(word)) {
        std::string tail;
        if (!expand(word, tail))
            continue;
        const size_t offset = word - text;
        changed = std::string(text, offset) + tail;
        text = changed.c_str();
        word = text + offset;
        // This also ends an alias that pipes into itself.
        if (changed.size() > max_line) {
            *too_long = 1;
            break;
        }
    }
    if (text == line)
        return const_cast<char*>(line);
    g_cli_alias_expanded[changed.copy(g_cli_alias_expanded, max_line)] = '\0';
    return g_cli_alias_expanded;
}
