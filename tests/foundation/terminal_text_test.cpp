// The line editor's text: a byte for each column of a character beyond ASCII, and the terminal's
// bytes back.
#include "platform/editor/terminal_text.h"

#include "platform/editor/character_classes.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

size_t bytes_beyond_ascii(std::string_view text)
{
    return static_cast<size_t>(std::ranges::count_if(
        text, [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }));
}

size_t bytes_ascii(std::string_view text)
{
    return text.size() - bytes_beyond_ascii(text);
}

/// The `n`th of a run of distinct two-byte characters.
std::string character(unsigned n)
{
    const unsigned code = 0x100 + n;
    return {static_cast<char>(0xc0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3f))};
}

class pipe_c {
public:
    pipe_c() { EXPECT_EQ(pipe2(m_ends, O_CLOEXEC), 0); }
    ~pipe_c()
    {
        for (const int end : m_ends)
            if (end >= 0)
                close(end);
    }
    pipe_c(const pipe_c&) = delete;
    pipe_c& operator=(const pipe_c&) = delete;

    int reader() const { return m_ends[0]; }
    int writer() const { return m_ends[1]; }
    void close_writer()
    {
        close(m_ends[1]);
        m_ends[1] = -1;
    }

private:
    int m_ends[2] = {-1, -1};
};

/// A terminal whose input, as the shell's editor has it, can be put in front of what was typed.
class keyboard_c {
public:
    explicit keyboard_c(std::string_view typed) : m_input(dup(m_typed.reader()))
    {
        EXPECT_EQ(write(m_typed.writer(), typed.data(), typed.size()),
                  static_cast<ssize_t>(typed.size()));
        m_typed.close_writer();
        current = this;
    }
    ~keyboard_c()
    {
        close(m_input);
        current = nullptr;
    }
    keyboard_c(const keyboard_c&) = delete;
    keyboard_c& operator=(const keyboard_c&) = delete;

    static bool hand(size_t count)
    {
        const std::string tokens(count, 'x');
        if (write(current->m_handed.writer(), tokens.data(), count) != static_cast<ssize_t>(count))
            return false;
        dup2(current->m_handed.reader(), current->m_input);
        current->m_handed_count += count;
        return true;
    }

    /// The keys that the editor reads, until the end of what was typed.
    std::string read_all(terminal_text_c& text)
    {
        std::string read;
        for (char key = 0; text.read_key(m_input, &key, 1) == 1;) {
            read += key;
            take_terminal_back();
        }
        return read;
    }

    /// Reads one key.
    char read_one(terminal_text_c& text)
    {
        char key = 0;
        EXPECT_EQ(text.read_key(m_input, &key, 1), 1);
        take_terminal_back();
        return key;
    }

    size_t handed_count() const { return m_handed_count; }

private:
    void take_terminal_back()
    {
        int waiting = 0;
        if (ioctl(m_handed.reader(), FIONREAD, &waiting) == 0 && waiting == 0)
            dup2(m_typed.reader(), m_input);
    }

    static inline keyboard_c* current = nullptr;
    pipe_c m_typed;
    pipe_c m_handed;
    int m_input;
    size_t m_handed_count = 0;
};

} // namespace

TEST(terminal_text, a_character_takes_a_byte_for_each_column_and_comes_back_as_it_was)
{
    const struct {
        const char* text;
        size_t editor_bytes;
    } cases[] = {
        {"plain ascii", 11},
        {"café über ñ€", 12},
        {"日本語", 6}, // two columns each: a byte and a filler
        {"𝄞 clef", 6},
        {"caf\xe9 latin-1", 12},     // a beginning with no continuation
        {"\xe2\x82 cut short", 11},  // a beginning cut short counts once
        {"\xff\xfe\x80 strays", 10}, // bytes that begin nothing, one each
        {"end in the middle \xf0\x9d", 19},
    };
    terminal_text_c text;
    for (const auto& [typed, editor_bytes] : cases) {
        text.begin_line();
        const auto held = text.to_editor(typed);
        ASSERT_TRUE(held) << typed;
        EXPECT_EQ(held->size(), editor_bytes) << typed;
        EXPECT_EQ(bytes_beyond_ascii(*held), editor_bytes - bytes_ascii(typed)) << typed;
        EXPECT_EQ(text.from_editor(*held), typed);
    }
}

TEST(terminal_text, held_characters_keep_their_bytes_and_the_others_go_to_new_ones)
{
    terminal_text_c text;
    text.begin_line();
    std::string all;
    for (unsigned n = 0; n < terminal_text_c::slots; ++n)
        all += character(n);
    const auto held = text.to_editor(all);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->size(), terminal_text_c::slots);
    // Every byte stands for a character of this line.
    EXPECT_FALSE(text.to_editor(character(500)));
    EXPECT_FALSE(text.fits(character(500), 0));
    EXPECT_TRUE(text.fits(character(3), 0)) << "a held character takes no more room";

    // A new line that holds one of them frees the others, the least recently used first.
    text.begin_line();
    text.hold(held->substr(0, 1));
    const auto first = text.to_editor(character(0));
    const auto newcomer = text.to_editor(character(500));
    ASSERT_TRUE(first && newcomer);
    EXPECT_EQ(*first, held->substr(0, 1));
    EXPECT_EQ(*newcomer, held->substr(1, 1)) << "the slot used longest ago goes";
    EXPECT_EQ(text.from_editor(*first + *newcomer), character(0) + character(500));
    EXPECT_EQ(text.from_editor(held->substr(2, 1)), character(2)) << "the others are kept";
    // The first 40 characters: one of them is held, 39 would be.
    EXPECT_TRUE(text.fits(all.substr(0, 80), terminal_text_c::slots - 2 - 39));
    EXPECT_FALSE(text.fits(all.substr(0, 80), terminal_text_c::slots - 2 - 38));

    // A character typed when every byte is held: the line is read again, with it at the cursor.
    {
        constexpr std::string_view observing = "\x18\x1f";
        text.begin_line();
        text.set_key_return(keyboard_c::hand);
        text.set_observing_keys(observing);
        const auto line = text.to_editor(all);
        ASSERT_TRUE(line);
        keyboard_c keyboard(character(600) + "z");
        EXPECT_EQ(keyboard.read_one(text), observing[0]);
        EXPECT_EQ(keyboard.read_one(text), observing[1]);
        text.observe(*line, 2, 1, false);
        const auto restart = text.take_restart();
        ASSERT_TRUE(restart);
        EXPECT_EQ(restart->line, all.substr(0, 4) + character(600) + all.substr(4));
        EXPECT_EQ(restart->cursor, 6U);
        EXPECT_FALSE(text.take_restart());
        EXPECT_EQ(keyboard.read_one(text), 'z') << "the keys after it are still read";
        text.set_observing_keys({});
    }

    // Read as bytes, nothing is translated.
    text.begin_line();
    text.read_as_bytes();
    EXPECT_EQ(text.to_editor("é"), "é");
    EXPECT_EQ(text.from_editor(*first), *first);
}

TEST(terminal_text, keys_are_read_a_character_at_a_time_and_the_next_is_given_back)
{
    terminal_text_c text;
    text.begin_line();
    text.set_key_return(keyboard_c::hand);
    keyboard_c keyboard("aé€𝄞\xe9z\xe2\x82");
    const std::string read = keyboard.read_all(text);
    ASSERT_EQ(read.size(), 7U) << "a, é, €, 𝄞, the Latin-1 byte, z and the cut-short one";
    EXPECT_EQ(read[0], 'a');
    EXPECT_EQ(read[5], 'z') << "read after the Latin-1 byte, and handed back";
    EXPECT_EQ(keyboard.handed_count(), 1U);
    EXPECT_EQ(text.from_editor(read), "aé€𝄞\xe9z\xe2\x82");

    // The terminal is given the characters back, and for the bytes that begin none a mark of
    // its own, in the one column that each takes.
    pipe_c screen;
    const std::string shown = "\r" + read + "\033[3D";
    EXPECT_EQ(text.write_text(screen.writer(), shown.data(), shown.size()),
              static_cast<ssize_t>(shown.size()));
    screen.close_writer();
    char buffer[64];
    const ssize_t got = ::read(screen.reader(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(got, 0))),
              "\raé€𝄞\ufffdz\ufffd\033[3D");
}

TEST(terminal_text, a_wide_character_takes_two_columns_and_the_keys_step_over_both)
{
    constexpr std::string_view observing = "\x18\x1f";
    terminal_text_c text;
    text.begin_line();
    text.set_key_return(keyboard_c::hand);
    text.set_observing_keys(observing);
    // Typed: a, 日, Backspace twice, Left, Delete.
    keyboard_c keyboard("a日\x7f\x7f\x1b[D\x1b[3~");
    const char letter = keyboard.read_one(text);
    const char wide = keyboard.read_one(text);
    const char shows_nothing = keyboard.read_one(text);
    EXPECT_EQ(letter, 'a');
    EXPECT_EQ(static_cast<unsigned char>(shows_nothing), terminal_text_c::filler);
    const std::string line = {letter, wide, shows_nothing};
    EXPECT_EQ(text.from_editor(line), "a日");
    EXPECT_EQ(text.to_editor("a日"), line);
    // The filler shows nothing after its character, and a blank alone, as the editor draws the
    // rest of the line when the character in front of the cursor has just been deleted.
    pipe_c screen;
    const std::string drawn = line + "\b\b" + shows_nothing + "x";
    EXPECT_EQ(text.write_text(screen.writer(), drawn.data(), drawn.size()),
              static_cast<ssize_t>(drawn.size()));
    screen.close_writer();
    char buffer[64];
    const ssize_t got = ::read(screen.reader(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(got, 0))), "a日\b\b x");

    const struct {
        std::string_view key;
        size_t cursor;
        int times;
    } keys[] = {
        {"\x7f", 3, 2},    // after 日: both of its bytes go
        {"\x7f", 1, 1},    // after a
        {"\x1b[D", 3, 2},  // Left over 日
        {"\x1b[3~", 1, 2}, // Delete under 日
    };
    for (const auto& [key, cursor, times] : keys) {
        EXPECT_EQ(keyboard.read_one(text), observing[0]);
        EXPECT_EQ(keyboard.read_one(text), observing[1]);
        text.observe(line, cursor, 1, false);
        std::string handed;
        for (size_t i = 0; i < key.size() * static_cast<size_t>(times); ++i)
            handed += keyboard.read_one(text);
        std::string wanted;
        for (int i = 0; i < times; ++i)
            wanted += key;
        EXPECT_EQ(handed, wanted) << "cursor " << cursor;
    }
}

TEST(terminal_text, widths_are_the_c_librarys_and_leave_the_character_classes_as_they_were)
{
    const std::pair<std::string_view, bool> characters[] = {
        {"日", true},
        {"é", false},
        {"😀", true},
        {"\xe4\xb7\x80", true},  // a hexagram of the Yijing
        {"\xe3\x82\x99", false}, // a combining sound mark of the kana
        {"\xef\xbd\xb1", false}, // a katakana of half width
    };
    terminal_text_c text;
    text.begin_line();
    // As while the editor reads.
    const editor_classes_c reading;
    const unsigned short* const classes = *__ctype_b_loc();
    for (const auto& [character, wide] : characters) {
        const auto held = text.to_editor(character);
        ASSERT_TRUE(held) << character;
        EXPECT_EQ(held->size(), wide ? 2U : 1U) << character;
    }
    EXPECT_EQ(*__ctype_b_loc(), classes);
}
