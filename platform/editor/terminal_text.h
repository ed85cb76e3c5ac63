// Text between the line editor and the terminal.
//
// libtecla counts a column for each byte of its line, and its cursor keys, Backspace and Delete
// move over and remove one byte: over "é" or "日" the cursor drifts from what the terminal shows,
// and Backspace leaves half a character behind. So while it reads a line it holds one byte of its
// own, from 0x80 up, for each character beyond ASCII, and never the character's bytes: its reads of
// the terminal go through editor_terminal_read, which hands it that byte for each character typed,
// and its writes through editor_terminal_write, which gives the terminal the character back. The
// texts that the editor is given (prompt, start of the line, history, completions) and gives back
// (the line, the buffer that key actions see) are translated the same way.
//
// A character that the terminal shows two columns wide (日, most emoji) is followed by a filler
// byte, 0xff, that shows nothing after it (and a blank alone), so that the editor counts its two
// columns. Backspace and Delete,
// and the keys that move the cursor by a character, then have to step over both: when the line
// holds such a character, each of these keys is handed to the editor after a key sequence of the
// shell's own, whose action (see observe) gives the editor the key once or twice, as the cursor's
// place asks.
//
// There are 127 other bytes. Those of the lines that the editor holds (the history it may recall,
// the prompt, the line being edited) stay theirs for the whole line; the rest go to new characters,
// the least recently used first. A line whose prompt and start take more characters than there are
// bytes is read as bytes, as the editor would read it alone, and each character is then shown
// in as many columns as it has bytes.
#pragma once

#include <sys/types.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class terminal_text_c {
public:
    static constexpr size_t slots = 127;
    static constexpr unsigned char filler = 0xff;
    /// Bytes kept free, when history is loaded, for the characters typed into the line.
    static constexpr size_t room_to_type = 32;

    /// Starts a line: nothing is held, and characters are translated again.
    void begin_line();
    /// This line is read as bytes: nothing is translated until the next begins.
    void read_as_bytes() { m_as_bytes = true; }
    bool as_bytes() const { return m_as_bytes; }

    /// The editor's text for `text`, its characters held for this line; none when they do not
    /// all fit.
    std::optional<std::string> to_editor(std::string_view text);
    /// Whether `text` can be held while `room` bytes stay free.
    bool fits(std::string_view text, size_t room) const;
    /// Keeps the characters of a text that the editor holds already for this line.
    void hold(std::string_view editor_text);
    /// The text that the editor's `editor_text` stands for.
    std::string from_editor(std::string_view editor_text) const;

    /// Makes the terminal's input, for the editor, begin with `count` bytes that stand for keys
    /// handed to it (see read_key); false when it cannot.
    using key_return_t = bool (*)(size_t count);
    void set_key_return(key_return_t give_back) { m_give_back = give_back; }
    /// The key sequence whose action calls observe.
    void set_observing_keys(std::string_view keys) { m_observing_keys = keys; }
    /// Gives the editor the key that waits for the place of the cursor in `editor_line`, with
    /// the count typed before it, in vi's command mode or another.
    void observe(std::string_view editor_line, size_t cursor, int count, bool vi_command);
    /// In vi's command mode, `cursor_left` moves the cursor a column back; 0 outside vi mode.
    void set_cursor_left_key(char cursor_left) { m_cursor_left_key = cursor_left; }
    /// The editor reads `keys` next, as they are.
    bool hand_keys(std::string_view keys) { return hand(keys, true); }

    /// A line to read again from the start, as typed, with the cursor's place in it: a character
    /// typed when every byte stood for another is put in at the cursor, and the line is laid out
    /// anew (fewer of the history's lines held, or read as bytes), so that no character is lost.
    struct restart_t {
        std::string line;
        size_t cursor = 0;
    };
    std::optional<restart_t> take_restart() { return std::exchange(m_restart, std::nullopt); }

    ssize_t read_key(int fd, char* key, size_t size);
    ssize_t write_text(int fd, const char* text, size_t size);

private:
    struct handed_key_t {
        char key;
        bool translated; ///< as the editor reads it, else as the terminal sent it
        /// A byte of the other terminal stands for it; else keys wait on the terminal, so that the
        /// editor reads again at once, and it is given without one.
        bool token = true;
    };

    std::optional<unsigned char> slot_for(std::string_view character);
    size_t held() const { return m_held.count(); }
    bool hand(std::string_view keys, bool translated);
    /// Whether `key` begins a key that moves or deletes a character, which then waits for
    /// observe; the bytes read after it that belong to no such key are handed back.
    bool waits_for_cursor(int fd, char key);
    /// The next byte of a character, from what is handed or from the terminal.
    bool next_byte(int fd, unsigned char& next);
    std::optional<char> translate(int fd, unsigned char first);
    /// Gives m_shown what the terminal is to show for `text` of a line read as bytes, in as many
    /// columns as the editor counts: a character followed by blanks up to one column for each of
    /// its bytes, and each byte that is no character the mark of one that cannot be shown.
    void show_as_bytes(std::string_view text);

    std::array<std::string, slots> m_character;
    std::array<unsigned long, slots> m_last_use{};
    std::unordered_map<std::string, unsigned char> m_slot_of;
    std::bitset<slots> m_held;
    unsigned long m_clock = 0;
    bool m_as_bytes = false;
    bool m_wide_in_line = false; ///< the line may hold a character two columns wide
    char m_cursor_left_key = 0;
    bool m_after_escape = false; ///< the last key from the terminal was Esc alone
    key_return_t m_give_back = nullptr;
    std::deque<handed_key_t> m_handed; ///< what the editor reads next, in place of what it reads
    std::string m_observing_keys;
    std::string m_waiting_key; ///< a key that waits for observe
    /// Over which character the waiting key moves or deletes, if by one.
    enum class goes_t { before, under } m_waiting_goes = goes_t::before;
    std::string m_shown;              ///< what a write gives the terminal
    std::vector<size_t> m_shown_ends; ///< where in it what each byte written gives ends
    bool m_after_wide = false;        ///< the last byte written stands for a wide character
    std::string m_begun;              ///< a character the last write began, in a line read as bytes
    std::string m_unplaced; ///< a character typed that found no byte, which waits for observe
    std::optional<restart_t> m_restart;
};

/// The one translation of this process, which the editor's terminal calls use.
terminal_text_c& terminal_text();

/// The bytes of the UTF-8 character that `lead` begins, 1 when it begins none.
inline size_t utf8_character_length(unsigned char lead)
{
    return lead >= 0xc2 && lead <= 0xdf   ? 2
           : lead >= 0xe0 && lead <= 0xef ? 3
           : lead >= 0xf0 && lead <= 0xf4 ? 4
                                          : 1;
}

/// Whether `byte` goes on a UTF-8 character begun before it.
inline bool continues_utf8(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

/// The bytes of the UTF-8 character that `text` begins with as the terminal would take it: a
/// character whole, a byte that begins none alone, and a beginning that is cut short with the
/// bytes that continue it.
size_t terminal_character_length(std::string_view text);
