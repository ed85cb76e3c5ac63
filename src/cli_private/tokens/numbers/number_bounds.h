// The bounds of a number: where they come from, and how they are checked and shown. Every width
// and sign of the integer family fits 64 signed bits.
#pragma once

#include "cli_private/tokens/word_match.h"

#include <optional>

struct bounds_t {
    int64_t low;
    int64_t high;
    bool reversed = false; ///< shown from high to low

    long long first() const { return reversed ? high : low; }
    long long second() const { return reversed ? low : high; }
};

/// How one token type treats its numbers. The formats take `long long`.
struct number_style_t {
    tlv_type bound_type; ///< under which its run-time ranges are registered
    bool unsigned_bounds;
    const char* expecting_message;
    const char* range_message;
    const char* range_label;
    const char* single_label;
};

/// The range that a component has registered under the node's name, for a `dynamic` token.
std::optional<bounds_t> run_time_bounds(const parse_context_c& ctx, const pnode_c& node,
                                        const number_style_t& style);

/// Whether the token's help is left to its dynamic help.
bool has_dynamic_bounds(bool dynamic);

/// False, with the reason recorded, for a value out of bounds. A number that is still being typed
/// is only held to the upper one: more digits can lift it over the lower.
bool check_bounds(const word_match_t& match, const number_style_t& style, int64_t value,
                  const bounds_t& bounds);
/// The same for a run-time range, which often allows one value only and then says which.
bool check_run_time_bounds(const word_match_t& match, const number_style_t& style, int64_t value,
                           const bounds_t& bounds);

std::string bounds_label(const number_style_t& style, const bounds_t& bounds);

/// Offers the node's run-time range with that help text. False when there is none.
bool add_run_time_bounds_help(const parse_context_c& ctx, const pnode_c& node,
                              const number_style_t& style, const char* help,
                              help_label_ptrs_c& labels);

inline int refuse_number(const word_match_t& match, size_t offset)
{
    return match.refuse(offset, "%% Invalid %s", "number");
}
