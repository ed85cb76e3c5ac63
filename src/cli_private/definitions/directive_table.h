// The directives of the definition language, as data.
#pragma once

#include "cli_private/definitions/directives/processor.h"

#include <span>
#include <string>

namespace directive_option {
constexpr unsigned no_options = 0;
constexpr unsigned common_tail = 1U << 0;    // ends in the options that all token types share
constexpr unsigned quoted_default = 1U << 1; // <default> is written in quotes
// <lower> and <upper> are signed 32-bit integers, unless:
constexpr unsigned unsigned_bounds = 1U << 2;
constexpr unsigned hex_bounds = 1U << 3;
constexpr unsigned long_bounds = 1U << 4;
} // namespace directive_option

struct directive_t {
    directive_processor_t* processor;
    const char* syntax;
    unsigned options = directive_option::no_options;
    const char* refused_word = nullptr; // stands in the syntax, but never matches

    // The syntax, with the common tail where the directive has it.
    std::string full_syntax() const;
};

std::span<const directive_t> all_directives();
