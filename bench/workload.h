// The benchmark's commands and lines. They are the same in every run and on every machine.
#pragma once

#include <span>
#include <string>
#include <vector>

using lines_t = std::vector<std::string>;

struct scale_t {
    size_t first_words = 200; ///< each begins 50 commands
    size_t lines = 100'000;
    size_t short_list = 10'000;
    size_t long_list = 400'000;
    size_t pasted_ports = 1'500; ///< each an interface and its description
    int repeats = 5;

    size_t commands() const;
};

/// The text of a definition file with the configuration commands of that many first words.
std::string make_definitions(size_t first_words);
/// Distinct lines for those commands, in random order. Each makes a record of its own.
lines_t make_lines(const scale_t& scale);
/// Distinct lines "WORD a.b.c.d/32", in random order.
lines_t make_list(std::string_view word, size_t count);

/// The lines as the text of a file.
std::string text_of(std::span<const std::string> lines);
