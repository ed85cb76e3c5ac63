// POSIX extended regular expressions.
#pragma once

/// A compiled pattern. It belongs to one process: never store one in the segment.
struct regex_pattern_t;

/// False when the pattern is malformed. Release `*compiled` with `regex_free`.
bool regex_compile(const char* pattern, regex_pattern_t** compiled);

/// Finds the leftmost longest match, as the offsets [`*start`, `*end`). Finding none is a
/// successful run that sets both to -1; the result is false only when the search itself failed.
bool regex_match(const regex_pattern_t* compiled, const char* text, int* start, int* end);

void regex_free(regex_pattern_t* compiled);

/// The pattern, compiled on its first use and kept until the process ends; null when it is
/// malformed. Meant for the bounded set of patterns in the definitions, on the parsing thread.
const regex_pattern_t* regex_cached(const char* pattern);
