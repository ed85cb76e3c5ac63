// Integer arithmetic for the calculator commands.
#pragma once

#include <cstdint>
#include <string_view>

struct calculation_t {
    int32_t value = 0;
    const char* error = nullptr; ///< why there is no value
};

/// Evaluates + - * / and parentheses over decimal, octal (0...) and hexadecimal (0x...) numbers, in
/// 32 bits that wrap around.
calculation_t clic_calculate(std::string_view expression);
