#pragma once

#include <cstddef>

/// What a value parser made of a text. Help and completion live on the middle answer: the text is
/// not a value yet, but more characters can make it one. The empty text is such a beginning.
struct parse_result_t {
    enum verdict_t { is_invalid = -1, is_complete = 0, is_beginning = 1 };

    verdict_t verdict;
    size_t stop; ///< the offset of the offending character, or else of the end of the value

    constexpr bool complete() const { return verdict == is_complete; }
    constexpr bool beginning() const { return verdict == is_beginning; }
    constexpr bool invalid() const { return verdict == is_invalid; }

    /// The same answer about a text that has `offset` more characters in front.
    constexpr parse_result_t after(size_t offset) const { return {verdict, stop + offset}; }

    static constexpr parse_result_t complete_at(size_t stop) { return {is_complete, stop}; }
    static constexpr parse_result_t beginning_at(size_t stop) { return {is_beginning, stop}; }
    static constexpr parse_result_t invalid_at(size_t stop) { return {is_invalid, stop}; }
};
