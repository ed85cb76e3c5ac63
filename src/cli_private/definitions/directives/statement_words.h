// Reading the words of a matched statement.
#pragma once

#include "platform/values/tlv.h"

#include <span>
#include <vector>

/// Every value of a repeated argument, in order.
inline std::vector<const char*> all_texts(const tlv_ptrs_c& args, std::string_view label)
{
    std::vector<const char*> texts;
    for (const tlv_c* arg : args)
        if (arg->label_view() == label)
            texts.push_back(arg->text());
    return texts;
}

inline std::vector<uint32_t> all_numbers(const tlv_ptrs_c& args, std::string_view label)
{
    std::vector<uint32_t> numbers;
    for (const tlv_c* arg : args)
        if (arg->label_view() == label)
            numbers.push_back(*arg->as<uint32_t>());
    return numbers;
}

/// A number of any width; `otherwise` when the statement does not give it.
template <typename Number>
Number number_or(const tlv_ptrs_c& args, std::string_view label, Number otherwise)
{
    const tlv_c* arg = args.find(label);
    return arg && arg->as<Number>() ? *arg->as<Number>() : otherwise;
}

/// An option word that stands for bits of a mask.
struct option_bits_t {
    std::string_view word;
    uint32_t bits;
    bool (*available)() = nullptr; ///< when given, the word counts only where this holds
};

inline uint32_t bits_given(const tlv_ptrs_c& args, std::span<const option_bits_t> options)
{
    uint32_t bits = 0;
    for (const auto& option : options)
        if (args.has_keyword(option.word) && (!option.available || option.available()))
            bits |= option.bits;
    return bits;
}
