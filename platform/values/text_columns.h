// The columns that a terminal gives UTF-8 text, whatever the process's own locale.
#pragma once

#include <cstddef>
#include <string_view>

struct text_character_t {
    size_t bytes = 0;   ///< of the text that it takes
    size_t columns = 0; ///< 2 for a wide one (日, most emoji), 0 for a combining mark
};

/// The character that `text` begins with, as a terminal takes it: a UTF-8 character whole, or a
/// byte that begins none alone, which the terminal shows in one column. Empty text: none.
text_character_t text_first_character(std::string_view text);
