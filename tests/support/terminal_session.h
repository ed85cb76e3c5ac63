#pragma once

#include "platform/system/files.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <termios.h>

/// A program on a pseudo-terminal, and what its user would see: all lines so far, with cursor
/// movements and erasures applied. The program is killed if it outlives this object.
class terminal_session_c {
public:
    static constexpr int default_rows = 200;
    static constexpr int default_columns = 100;

    /// Starts the shell, with these arguments, in the current root. With `output_piped`, its
    /// standard output is a pipe (see piped_output) and only its input and errors the terminal.
    explicit terminal_session_c(const std::vector<std::string>& arguments = {},
                                int rows = default_rows, int columns = default_columns,
                                bool output_piped = false);
    ~terminal_session_c();
    terminal_session_c(const terminal_session_c&) = delete;
    terminal_session_c& operator=(const terminal_session_c&) = delete;

    pid_t pid() const { return m_pid; }
    void press(std::string_view keys) const;
    /// Types keys a few at a time, as a paste arrives, reading the output meanwhile.
    void paste(std::string_view keys);
    void resize(int rows, int columns) const;

    /// The lines without their trailing blanks; the last is the cursor's.
    std::vector<std::string> lines() const;
    std::string screen() const;
    /// Forgets all lines above the cursor, and the output so far.
    void clear();
    /// The bytes written to the terminal since the last clear.
    const std::string& raw_output() const { return m_raw; }

    // These fail, showing the screen, when it does not come to pass in time.
    testing::AssertionResult waits_until(const std::function<bool()>& done);
    testing::AssertionResult shows(std::string_view text);
    /// The cursor's line is `text`, and the line editor is reading.
    testing::AssertionResult prompts(std::string_view text);
    /// The line editor is reading, and no key waits for the shell.
    bool is_editing() const;
    /// The terminal's settings now.
    std::optional<termios> settings() const;

    /// Clears, enters a line and waits for the prompt; returns the lines in between.
    std::string run(std::string_view line, std::string_view next_prompt = "switch#");
    /// Waits for the end: the exit code, 128 plus the signal, or -1 when it does not end.
    int exit_status();
    /// What the shell has written to its standard output when it is a pipe.
    const std::string& piped_output() const { return m_piped_output; }

private:
    bool read_output(int milliseconds);
    void put(char character);
    void apply_escape();

    unique_fd_c m_master;
    unique_fd_c m_pipe; ///< the reading end of the shell's output, when piped
    std::string m_piped_output;
    pid_t m_pid = -1;
    /// What each row shows, a column at a time.
    using row_t = std::vector<std::string>;
    static std::string text_of(const row_t& row);
    /// Whether a terminal shows `shown` two columns wide: kana and the common CJK ideographs.
    static bool is_wide(std::string_view shown);
    void write_column(std::string shown);

    std::vector<row_t> m_lines{1};
    size_t m_row = 0;
    size_t m_column = 0;
    bool m_in_character = false; ///< the last column written holds a character begun
    char m_mark_lead = '\0';     ///< the first byte of what may be a mark on the last column
    std::string m_escape;        ///< a sequence that is not complete yet
    std::string m_raw;
};

/// Replays a transcript of a shell session and compares the screen with it.
///
/// A line that begins with a prompt, such as "switch(config)# ", is typed; one that ends in "?" is
/// typed without Return. All other lines are the output that is expected. "{*}" stands for any text
/// within a line, "{answer:TEXT}" at the end of a line is typed there, and lines that begin with
/// "//" are comments. The last line is a prompt.
testing::AssertionResult replay_transcript(terminal_session_c& terminal,
                                           std::string_view transcript);
