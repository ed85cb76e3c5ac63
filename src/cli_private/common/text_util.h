#pragma once

#include "platform/values/text.h"

/// 1 when `prefix` begins or equals `word`. `*matched`, when asked for, is the number of leading
/// characters that agree. Inline, as every keyword of every line comes through here.
template <typename Fold>
int tok_has_prefix(const char* word, const char* prefix, unsigned* matched, Fold fold)
{
    unsigned count = 0;
    while (prefix[count] && fold(word[count]) == fold(prefix[count]))
        ++count;
    if (matched)
        *matched = count;
    return prefix[count] == '\0';
}

inline int tok_strstr(const char* word, const char* prefix, unsigned* matched)
{
    return tok_has_prefix(word, prefix, matched, [](char c) { return c; });
}

/// The same, ignoring case.
inline int tok_strstri(const char* word, const char* prefix, unsigned* matched)
{
    return tok_has_prefix(word, prefix, matched, [](char c) { return to_lower(c); });
}

/// Removes one final newline, then one final carriage return.
void cli_stripnl(char* line);
/// Blanks the first rollback comment mark "!#" and gives its place, or null.
char* cli_format_rbk_comment(char* line);
