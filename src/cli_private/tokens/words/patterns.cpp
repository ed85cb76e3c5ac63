#include "cli_private/tokens/words/patterns.h"

#include "platform/log/debug.h"
#include "platform/parsers/regex.h"

std::optional<pattern_match_t> run_pattern(const string_c& pattern, const char* text,
                                           const char* token, const char* role)
{
    const regex_pattern_t* const compiled = regex_cached(pattern.c_str());
    if (!compiled) {
        cli_debug_history("par: %s: Couldn't compile %s %s", token, role, pattern.c_str());
        return std::nullopt;
    }
    pattern_match_t found;
    if (!regex_match(compiled, text, &found.start, &found.end)) {
        cli_debug_history("par: string_token: Couldn't match regex pattern %s", pattern.c_str());
        return std::nullopt;
    }
    return found;
}
