/*
 * Splits a line into an allocated list of words with their offsets. tirel_str_split builds the
 * delimiter set, then skips delimiters and lets take_word cut the front off a shrinking view of
 * the line until nothing is left or the list is full. The caller owns the result and hands it to
 * tirel_token_list_free.
 */
#include "cli_tirel/params/param_text.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

#include <cstdlib>

namespace {

constexpr std::string_view white_space = " \t\n\r\f\v";
constexpr size_t max_delimiters = 32;

std::string delimiter_set(const char* given)
{
    if (!given || !*given)
        return std::string(white_space);
    std::string set(given, strnlen(given, max_delimiters));
    // A blank brings in the other white space; the set is then cut to 32 characters.
    if (set.find(' ') != set.npos)
        set += white_space;
    return set.substr(0, max_delimiters);
}

// Takes the word at the front of `rest`.
std::string_view take_word(std::string_view& rest, const std::string& delimiters)
{
    const bool quoted = rest.starts_with('"');
    size_t end = std::min({rest.find_first_of(delimiters), rest.find('"'), rest.size()});
    // A quote before the next delimiter carries the word to the closing quote: `a"b c"d` gives
    // `a"b c"` and then `d`.
    if (end < rest.size() && rest[end] == '"') {
        const size_t closing = rest.find('"', end + 1);
        end = closing != rest.npos ? closing + 1 : rest.size();
    }
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    if (quoted) {
        word.remove_prefix(1);
        // Removes one character or none, as an unclosed word has no closing quote.
        word.remove_suffix(word.ends_with('"'));
    }
    return word;
}

} // namespace

tirel_token_list_t* tirel_str_split(const char* line, const char* delimiters)
{
    if (!line || !*line)
        return nullptr;
    const std::string set = delimiter_set(delimiters);
    CLI_TRACE(trace_bit::parsing, "Line : %s, Delimiter : [%s]", line, set.c_str());

    // Zeroed, so the slot after the last word is null and the deleter finds a correct count on an
    // early return.
    token_list_ptr list(static_cast<tirel_token_list_t*>(std::calloc(1, sizeof *list)));
    if (!list) {
        CLI_TRACE(trace_bit::parsing, "Error mallocing str list...");
        return nullptr;
    }

    std::string_view rest = line;
    for (size_t start; (start = rest.find_first_not_of(set)) != rest.npos;) {
        rest.remove_prefix(start);
        const std::string_view word = take_word(rest, set);
        // A pair of quotes with nothing between them yields no word.
        if (word.empty())
            continue;
        char* copy = strndup(word.data(), word.size());
        if (!copy) {
            CLI_TRACE(trace_bit::parsing, "Mem alloc failed...");
            return nullptr;
        }
        list->words[list->count] = copy;
        // `word` still points into `line`; for a quoted word the offset is that of the character
        // after the quote.
        list->offsets[list->count] = static_cast<int>(word.data() - line);
        if (++list->count == tirel_token_list_t::max_words) {
            CLI_TRACE(trace_bit::parsing, "*** Oops, Too many words in string ***");
            CLI_TRACE(trace_bit::parsing, "Exiting...");
            break;
        }
    }
    if (list->count == 0)
        return nullptr;
    CLI_TRACE(trace_bit::parsing, "Words extracted : %d", list->count);
    return list.release();
}

void tirel_token_list_free(tirel_token_list_t* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i)
        std::free(list->words[i]);
    std::free(list);
}
