#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// What each target defines.
void fuzz(std::string_view input);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz({reinterpret_cast<const char*>(data), size});
    return 0;
}

/// Takes the text before the first `separator`, or all of it, off the input.
inline std::string take_until(std::string_view& input, char separator)
{
    const std::string piece(input.substr(0, input.find(separator)));
    input.remove_prefix(std::min(piece.size() + 1, input.size()));
    return piece;
}
