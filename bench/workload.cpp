/*
 * Builds commands and matching lines from counters and a fixed seed. The command's number ties
 * them together: definition_of and make_lines both pass it to keywords_t and takes_prefix, so a
 * line has the keywords and the kind of address its definition asks for. make_lines and make_list
 * generate in counting order and shuffle at the end; text_of joins such lines into one text.
 */
#include "bench/workload.h"

#include "platform/values/text.h"

#include <random>

namespace {

constexpr size_t second_words = 10;
constexpr size_t third_words = 5;
constexpr size_t commands_per_first_word = second_words * third_words;
constexpr unsigned seed = 1;

/// A pronounceable word for each number below 4096, so that words share beginnings as real ones do.
std::string word_for(size_t number)
{
    constexpr const char* syllables[] = {"ba", "ce", "di", "fo", "gu", "ka", "le", "mi",
                                         "nu", "po", "ra", "se", "ti", "vo", "wu", "za"};
    return std::string(syllables[number % 16]) + syllables[number / 16 % 16] +
           syllables[number / 256 % 16];
}

// Splits a command's number into three digits, one for each keyword. Command 57 has first word 1,
// second word 57 / 5 % 10 = 1 and third word 57 % 5 = 2, so it reads word_for(1), word_for(1001),
// word_for(2002): "cebaba powufo divomi". The offsets keep the three positions from sharing words
// while there are at most 1000 first words.
struct keywords_t {
    explicit keywords_t(size_t command)
        : first(word_for(command / commands_per_first_word)),
          second(word_for(command / third_words % second_words + 1000)),
          third(word_for(command % third_words + 2000))
    {
    }

    std::string text() const { return first + ' ' + second + ' ' + third; }

    std::string first, second, third;
};

bool takes_prefix(size_t command)
{
    return command % 2 != 0;
}

std::string definition_of(size_t command)
{
    const keywords_t words(command);
    return text_format(R"(command "bench_%zu";
    mode "/exec/configure";
    syntax "[no] %s <id> {in | out} <where> [label <text>]";
    keyword no "Negate a command or set its defaults";
    keyword %s "A feature";
    keyword %s "A part of the feature";
    keyword %s "A setting of the part";
    integer <id> "The entry's number" 1 1000000;
    keyword in "Inbound";
    keyword out "Outbound";
    %s <where> "Where it applies";
    keyword label "Name the entry";
    string <text> "The name" length 32;
    key <id>;
end;
)",
                       command, words.text().c_str(), words.first.c_str(), words.second.c_str(),
                       words.third.c_str(), takes_prefix(command) ? "ipprefix" : "ipaddr");
}

/// Unlike std::shuffle, this gives one order with every standard library.
void shuffle(lines_t& lines)
{
    std::mt19937 random(seed);
    // Swaps a random remaining line into the last open place, then closes that place. Lists of no
    // or one line are left alone.
    for (size_t left = lines.size(); left > 1; --left)
        std::swap(lines[left - 1], lines[random() % left]);
}

} // namespace

size_t scale_t::commands() const
{
    return first_words * commands_per_first_word;
}

std::string make_definitions(size_t first_words)
{
    std::string text = "component demo;\nnvgen_index 500;\n";
    for (size_t command = 0; command < first_words * commands_per_first_word; ++command)
        text += definition_of(command);
    return text;
}

lines_t make_lines(const scale_t& scale)
{
    std::mt19937 random(seed);
    lines_t lines;
    for (size_t i = 0; i < scale.lines; ++i) {
        const size_t command = i % scale.commands();
        const auto bits = static_cast<unsigned>(random());
        // One draw decides the whole line: bit 0 the direction, bit 1 the label, bits 8 to 23 two
        // octets. The number i + 1 is the entry's key in the definition, so it alone keeps the
        // records distinct when commands repeat.
        std::string line = text_format("%s %zu %s 10.%u.%u.%s", keywords_t(command).text().c_str(),
                                       i + 1, bits & 1 ? "in" : "out", bits >> 8 & 255,
                                       bits >> 16 & 255, takes_prefix(command) ? "0/24" : "1");
        if (bits & 2)
            line += text_format(" label entry-%zu", i);
        lines.push_back(std::move(line));
    }
    shuffle(lines);
    return lines;
}

lines_t make_list(std::string_view word, size_t count)
{
    lines_t lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back(std::string(word) +
                        text_format(" 10.%zu.%zu.%zu/32", i >> 16, i >> 8 & 255, i & 255));
    shuffle(lines);
    return lines;
}

std::string text_of(std::span<const std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line) += '\n';
    return text;
}
