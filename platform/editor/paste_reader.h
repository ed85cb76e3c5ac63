// Lines of a paste that the shell reads past the line editor, and keys it hands back to the editor.
#pragma once

#include <libtecla.h>

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

/// Lines of a paste, taken past the editor's key loop.
///
/// For each key the editor waits, reads one byte, echoes it and changes the signal mask five times,
/// which makes a pasted line cost several times a piped one. So while keys wait at the start of
/// an empty line, this reads them itself, a byte at a time so that it takes no key beyond the one
/// it looks at, and a line of text (UTF-8 characters too) that fits the screen is shown whole, as
/// the editor would show it. Anything else is the editor's: the text read so far becomes the line
/// it starts with, and a key that is not text (`?`, Tab, a control key, an escape sequence, a byte
/// that begins no UTF-8 character) is handed to it through a pseudo-terminal of this process, as a
/// terminal cannot be given a key back. The editor reads that key from there as from the terminal;
/// once it has, its input is the terminal again, before any action that the key runs.
class paste_reader_c {
public:
    /// Whether keys wait and lines can be taken here at all.
    bool keys_wait(GetLine* editor) const;

    /// Reads keys until a line ends or something is the editor's. True when `line` is a whole line
    /// that has been shown; false when the editor is to go on with `line`, and with a key handed to
    /// it if there was one.
    bool take_line(GetLine* editor, const std::string& prompt, std::string& line);

    /// Keys are not echoed by the terminal from here on: the editor shows those it reads, and
    /// when its line ends, it puts back the settings that it found, which echo none either.
    void quiet(GetLine* editor);

    /// While more of a paste waits after a line, its keys that arrive as the line runs are not
    /// echoed by the terminal: the next line shows them. Otherwise the terminal echoes again, for
    /// what the line reads of it. For a line that the editor has read.
    void quiet_while_keys_wait(GetLine* editor);

    /// Puts back the echo of keys if the shell left it off, as a line is to run that may read
    /// the terminal, or the shell ends. A terminal that has been set up anew since, as the shell
    /// gives it back to its caller, keeps its new settings.
    void speak();

    static bool more_keys_wait();

    /// Watched by the editor: readable while it has a key of the other terminal to take.
    int wake_fd() const { return m_wake; }

    /// Makes the terminal the editor's input again once the editor has taken the handed key,
    /// giving it the settings that the editor keeps on its input. When the line has ended, this
    /// happens at once, and the terminal's settings outside the editor are put back.
    void take_terminal_back(bool line_ended);

    /// Raises, once the editor reads, the signals that came while the shell read the keys itself:
    /// the editor traps only those that are not blocked when it starts, and drops the line for
    /// them as when they come while it reads.
    void raise_deferred();

    /// Notes the terminal's settings as the editor starts to read, which it puts back at the end.
    void note_reading_settings();

    /// The longest line, in bytes, that the editor holds.
    void set_longest_line(size_t bytes) { m_longest_line = bytes; }

    /// The editor reads `keys` next, while it reads a line. False when it cannot be.
    bool give_back(std::string_view keys);

    paste_reader_c();
    ~paste_reader_c();
    paste_reader_c(const paste_reader_c&) = delete;
    paste_reader_c& operator=(const paste_reader_c&) = delete;

private:
    /// The editor reads `key` next, from the other terminal, which has the terminal's settings for
    /// reading keys; it keeps those to put back when the line ends.
    bool hand_back(std::string_view handed, const termios& keys, const termios& saved);

    void note_quiet_settings();

    static bool same_settings(const termios& one, const termios& other);

    /// Takes the pending ones of the ending signals off the process, and unblocks them.
    void defer_to_editor(const sigset_t& pending);

    static constexpr std::array ending_signals{SIGINT, SIGTERM, SIGHUP};

    int m_terminal = -1; ///< the terminal, under a number of its own
    int m_wake = -1;
    int m_master = -1;
    int m_other = -1; ///< the other terminal's side that the editor reads
    bool m_usable = false;
    size_t m_longest_line = 0;
    bool m_handed = false;
    bool m_settings_changed = false;
    bool m_quiet = false; ///< the terminal does not echo keys, as a paste goes on
    bool m_deferred_any = false;
    bool m_reading_settings_known = false;
    sigset_t m_deferred{};        ///< signals for the editor to take
    sigset_t m_signals{};         ///< the signal mask outside
    termios m_saved{};            ///< the terminal's settings outside the editor
    termios m_outside{};          ///< the same, while the echo is off
    termios m_quieted{};          ///< the terminal's settings as the echo was turned off
    termios m_reading_settings{}; ///< the terminal's settings as the editor began to read
};

/// The one of this process.
paste_reader_c& paste_reader();
