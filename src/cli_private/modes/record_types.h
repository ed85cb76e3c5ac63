#pragma once

#include <cstdint>

/// What tells the lists of the server state apart in its store. Stored files rely on the numbers.
namespace record_type {
constexpr uint8_t comp_tag = 1;
constexpr uint8_t dynamic_token = 2;
constexpr uint8_t dynamic_range = 3;
constexpr uint8_t dynamic_keyword = 4;
constexpr uint8_t feature = 6;
} // namespace record_type
