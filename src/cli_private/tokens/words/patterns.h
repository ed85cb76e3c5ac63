// Running the patterns of a definition.
#pragma once

#include "platform/values/string.h"

#include <optional>

/// Where a pattern matched; both are -1 when it did not.
struct pattern_match_t {
    int start = -1;
    int end = -1;

    bool ends_at(size_t length) const { return end == static_cast<int>(length); }
    bool covers(size_t length) const { return start == 0 && ends_at(length); }
    /// How far the text was good.
    size_t reach() const { return end > 0 ? static_cast<size_t>(end) : 0; }
};

/// Nothing when the pattern cannot be compiled or run. The debug history then names the `token`
/// ("string_token") and the pattern's `role` ("anti-pattern").
std::optional<pattern_match_t> run_pattern(const string_c& pattern, const char* text,
                                           const char* token, const char* role);

inline constexpr char forbidden_string_message[] =
    "%% String is invalid, '%s' is not an allowed %s\n";
inline constexpr char long_string_message[] = "%% String exceeded max length of (%d)\n";
