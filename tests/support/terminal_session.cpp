/*
 * Runs the shell on a pseudo-terminal, keeps a model of the screen from what it prints, and
 * replays transcripts against that model. Output is taken in only while a method such as
 * waits_until, paste or exit_status calls read_output; that passes each byte of the terminal to
 * put, which updates m_lines, m_row and m_column, and lines and screen read the rows from there. A
 * test therefore presses keys, waits for a state, then looks. replay_c does the same for a
 * transcript: it collects expected rows and compares the whole screen when the next prompt or
 * question is due.
 */
#include "tests/support/terminal_session.h"

#include "platform/values/text.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

namespace {

constexpr auto patience = std::chrono::seconds(90);
constexpr char escape = '\033';

std::string_view without_trailing_blanks(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Tries each possible length for the text under the first {*}, the empty one included, and matches
// the rest recursively: for "a{*}c" and "abbc" the prefix is "a", and "c" fits once the wildcard
// has taken "bb".
bool matches(std::string_view pattern, std::string_view text)
{
    constexpr std::string_view anything = "{*}";
    const size_t wildcard = pattern.find(anything);
    if (wildcard == std::string_view::npos)
        return pattern == text;
    if (!text.starts_with(pattern.substr(0, wildcard)))
        return false;
    for (size_t rest = wildcard; rest <= text.size(); ++rest)
        if (matches(pattern.substr(wildcard + anything.size()), text.substr(rest)))
            return true;
    return false;
}

/// The length of the prompt that begins a line, without its blank; 0 when there is none.
size_t prompt_length(std::string_view line)
{
    const std::string_view word = line.substr(0, line.find(' '));
    const bool is_prompt =
        word.size() > 1 && is_letter(word.front()) && (word.back() == '#' || word.back() == '>');
    return is_prompt ? word.size() : 0;
}

// Holds the rows the screen should show since the last typed command. Rows of output are only
// collected; they are compared when the next prompt or question line is taken, so output after the
// last of these is not checked.
class replay_c {
public:
    explicit replay_c(terminal_session_c& terminal) : m_terminal(terminal) {}

    testing::AssertionResult take(std::string_view line)
    {
        constexpr std::string_view answer_mark = "{answer:";
        // A bare prompt such as "switch#" has no blank after it; min keeps substr in range, the
        // command is empty, and just Return is pressed.
        if (const size_t prompt = prompt_length(line))
            return type_command(line.substr(0, prompt),
                                line.substr(std::min(prompt + 1, line.size())));
        if (const size_t mark = line.find(answer_mark); mark != std::string_view::npos) {
            const std::string question(line.substr(0, mark));
            std::string answer(line.substr(mark + answer_mark.size()));
            // Drops the closing brace: "Sure? {answer:y}" gives the question "Sure? " and the
            // answer "y".
            answer.pop_back();
            auto result = reaches(question, false);
            m_terminal.press(answer + '\r');
            expect(question + answer);
            return result;
        }
        expect(line);
        return testing::AssertionSuccess();
    }

private:
    void expect(std::string_view line) { m_expected.emplace_back(without_trailing_blanks(line)); }

    testing::AssertionResult type_command(std::string_view prompt, std::string_view command)
    {
        // The screen must be compared before clear drops it, and the editor must be reading before
        // keys are sent.
        if (auto result = reaches(std::string(prompt) + ' ' + m_left_in_editor, true); !result)
            return result;
        m_terminal.clear();
        m_expected.clear();
        if (!m_left_in_editor.empty())
            m_terminal.press("\025");
        m_left_in_editor.clear();
        m_terminal.press(command);
        // A help key needs no Return and leaves the rest in the editor: after "show ?" the next
        // prompt is expected as "switch# show".
        if (command.ends_with('?'))
            m_left_in_editor = command.substr(0, command.size() - 1);
        else
            m_terminal.press("\r");
        expect(std::string(prompt) + ' ' + std::string(command));
        return testing::AssertionSuccess();
    }

    testing::AssertionResult reaches(const std::string& last_line, bool editing)
    {
        std::vector<std::string> wanted = m_expected;
        wanted.emplace_back(without_trailing_blanks(last_line));
        // equal also compares the number of rows, so an extra or missing line keeps the wait
        // going. The wanted rows come first because matches takes the pattern first.
        auto result = m_terminal.waits_until([&] {
            return std::ranges::equal(wanted, m_terminal.lines(), matches) &&
                   (!editing || m_terminal.is_editing());
        });
        if (!result) {
            result << "\n--- in place of ---";
            for (const std::string& line : wanted)
                result << '\n' << line;
        }
        return result;
    }

    terminal_session_c& m_terminal;
    std::vector<std::string> m_expected;
    std::string m_left_in_editor;
};

} // namespace

terminal_session_c::terminal_session_c(const std::vector<std::string>& arguments, int rows,
                                       int columns, bool output_piped)
{
    std::vector<std::string> words = arguments;
    words.insert(words.begin(), program_path("qel"));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0,
                       0};
    int master = -1;
    int output[2] = {-1, -1};
    if (output_piped && pipe2(output, O_CLOEXEC) != 0)
        return;
    std::fflush(nullptr);
    m_pid = forkpty(&master, nullptr, nullptr, &size);
    if (m_pid == 0) {
        // The copy that dup2 makes is not close-on-exec, so the shell keeps its standard output
        // but not the pipe's own descriptors.
        if (output_piped)
            dup2(output[1], STDOUT_FILENO);
        setenv("TERM", "vt100", 1);
        for (const char* inherited : {"LINES", "COLUMNS", "CLIC_LEVEL"})
            unsetenv(inherited);
        // Ignored signals stay ignored across exec, so the shell would otherwise inherit that from
        // the test.
        for (const int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGHUP})
            std::signal(signal, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    m_master.reset(master);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    if (output_piped) {
        // While the test held a writing end, the pipe would never report its end.
        close(output[1]);
        m_pipe.reset(output[0]);
    }
}

terminal_session_c::~terminal_session_c()
{
    // Also the case after exit_status has reaped the shell. With a pid of -1, kill would signal
    // every process it may.
    if (m_pid <= 0)
        return;
    // The shell leads a process group, which its children share.
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

void terminal_session_c::press(std::string_view keys) const
{
    cli_write_all(m_master.get(), keys);
}

void terminal_session_c::paste(std::string_view keys)
{
    constexpr size_t chunk = 256;
    const int flags = fcntl(m_master.get(), F_GETFL);
    // A blocking write could wait on a full input queue while the shell waits for its output to be
    // read. Keys left at the deadline or after a write error are dropped.
    fcntl(m_master.get(), F_SETFL, flags | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!keys.empty() && std::chrono::steady_clock::now() < deadline) {
        const ssize_t written = write(m_master.get(), keys.data(), std::min(keys.size(), chunk));
        if (written > 0)
            keys.remove_prefix(static_cast<size_t>(written));
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            break;
        read_output(written > 0 ? 0 : 5);
    }
    fcntl(m_master.get(), F_SETFL, flags);
}

void terminal_session_c::resize(int rows, int columns) const
{
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0,
                       0};
    ioctl(m_master.get(), TIOCSWINSZ, &size);
}

std::vector<std::string> terminal_session_c::lines() const
{
    std::vector<std::string> shown;
    // Rows below the cursor are left out. m_row stays a valid index: a newline grows m_lines, and
    // erasing keeps the cursor's row.
    for (size_t row = 0; row <= m_row; ++row)
        shown.emplace_back(without_trailing_blanks(text_of(m_lines[row])));
    return shown;
}

std::string terminal_session_c::screen() const
{
    std::string text;
    for (const std::string& line : lines())
        (text += line) += '\n';
    text.pop_back();
    return text;
}

void terminal_session_c::clear()
{
    m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<ptrdiff_t>(m_row));
    m_row = 0;
    m_raw.clear();
}

bool terminal_session_c::is_editing() const
{
    termios attributes{};
    // On Linux the master reports the settings of the shell's side. The line editor counts as
    // reading when canonical input and output processing are both off.
    if (tcgetattr(m_master.get(), &attributes) != 0 || attributes.c_lflag & ICANON ||
        attributes.c_oflag & OPOST)
        return false;
    // A paste may still wait for the shell, which reads its lines in the same way.
    const unique_fd_c input(
        open(text_format("/proc/%d/fd/0", m_pid).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
    int waiting = 0;
    return !input || ioctl(input.get(), FIONREAD, &waiting) != 0 || waiting == 0;
}

std::optional<termios> terminal_session_c::settings() const
{
    termios attributes{};
    if (tcgetattr(m_master.get(), &attributes) != 0)
        return std::nullopt;
    return attributes;
}

testing::AssertionResult terminal_session_c::waits_until(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // done is asked once more after the terminal has closed, so the last output still counts.
    for (bool open = true; !done(); open = read_output(5))
        if (!open || std::chrono::steady_clock::now() > deadline)
            return testing::AssertionFailure() << "the screen is:\n" << screen();
    return testing::AssertionSuccess();
}

testing::AssertionResult terminal_session_c::shows(std::string_view text)
{
    return waits_until([&] { return screen().find(text) != std::string::npos; });
}

testing::AssertionResult terminal_session_c::prompts(std::string_view text)
{
    return waits_until([&] { return lines().back() == text && is_editing(); });
}

std::string terminal_session_c::run(std::string_view line, std::string_view next_prompt)
{
    EXPECT_TRUE(waits_until([&] { return is_editing() && !lines().back().empty(); }));
    clear();
    press(std::string(line) + '\r');
    // After clear the old prompt is on row 0 and could match at once without the check of m_row.
    EXPECT_TRUE(waits_until([&] {
        return m_row > 0 && lines().back() == next_prompt && is_editing();
    })) << "after "
        << line;
    std::string output;
    // Row 0 is the prompt with the typed line and row m_row the new prompt: with m_row at 3, rows
    // 1 and 2 are returned.
    for (size_t row = 1; row < m_row; ++row)
        (output += without_trailing_blanks(text_of(m_lines[row]))) += '\n';
    return output;
}

int terminal_session_c::exit_status()
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    // Reading goes on here, as a shell blocked on a full terminal would never end.
    while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        if (!read_output(5))
            poll(nullptr, 0, 5);
    }
    m_pid = -1;
    read_output(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Takes in what arrives within the given time. False means that the terminal has ended; a timeout
// gives true, and the end of the pipe doesn't change the result.
bool terminal_session_c::read_output(int milliseconds)
{
    pollfd sources[2] = {{m_master.get(), POLLIN, 0}, {m_pipe.get(), POLLIN, 0}};
    if (poll(sources, m_pipe ? 2 : 1, milliseconds) <= 0)
        return true;
    char buffer[16384];
    if (sources[1].revents & (POLLIN | POLLHUP)) {
        const ssize_t length = read(m_pipe.get(), buffer, sizeof buffer);
        // At its end the pipe is closed and no longer polled, or its hang-up would cut every later
        // poll short.
        if (length > 0)
            m_piped_output.append(buffer, static_cast<size_t>(length));
        else
            m_pipe.reset();
    }
    if (!(sources[0].revents & (POLLIN | POLLHUP | POLLERR)))
        return true;
    const ssize_t length = read(m_master.get(), buffer, sizeof buffer);
    m_raw.append(buffer, static_cast<size_t>(std::max<ssize_t>(length, 0)));
    for (ssize_t i = 0; i < length; ++i)
        put(buffer[i]);
    return length > 0;
}

// Handles one byte, so a character or escape sequence may be split between reads; m_escape,
// m_mark_lead and m_in_character carry the state over. Rows don't wrap at the terminal's width.
void terminal_session_c::put(char character)
{
    if (m_mark_lead && (static_cast<unsigned char>(character) & 0xc0) != 0x80)
        write_column(std::string(1, std::exchange(m_mark_lead, '\0')));
    if (character == escape || !m_escape.empty()) {
        m_escape += character;
        // A sequence ends with its second byte or, after "[", with the first letter.
        if (m_escape.size() > 1 && m_escape != "\033[" &&
            (m_escape[1] != '[' || is_letter(character)))
            apply_escape();
    } else if (character == '\r') {
        m_column = 0;
    } else if (character == '\n') {
        m_lines.resize(std::max(m_lines.size(), ++m_row + 1));
    } else if (character == '\b') {
        m_column -= m_column > 0;
    } else if (m_mark_lead && (static_cast<unsigned char>(character) & 0xc0) == 0x80) {
        // A mark that goes on the character before it (U+0300 to U+036F) takes no column.
        const std::string mark{std::exchange(m_mark_lead, '\0'), character};
        // The bytes cd b0 are U+0370, the first character after the marks, which takes a column. A
        // mark joins the column before the cursor and is dropped at column 0.
        if (static_cast<unsigned char>(mark[0]) == 0xcd &&
            static_cast<unsigned char>(character) >= 0xb0)
            write_column(mark);
        else if (m_column > 0)
            m_lines[m_row][m_column - 1] += mark;
        return;
    } else if ((static_cast<unsigned char>(character) & 0xc0) == 0x80 && m_column > 0 &&
               m_in_character) {
        std::string& shown = m_lines[m_row][m_column - 1];
        shown += character;
        // The bytes e3 81 82 gather in one column, and the third makes it wide, so the cursor ends
        // two columns on.
        if (is_wide(shown)) {
            // Its right half, where the cursor cannot write without erasing it.
            write_column({});
            m_in_character = false;
        }
        return;
    } else if (character == '\xcc' || character == '\xcd') {
        m_mark_lead = character;
        return;
    } else if (character == '\t' || static_cast<unsigned char>(character) >= ' ') {
        write_column(std::string(1, character));
        m_in_character = static_cast<unsigned char>(character) >= 0xc0;
        return;
    }
    m_in_character = false;
}

void terminal_session_c::write_column(std::string shown)
{
    row_t& line = m_lines[m_row];
    // Two columns from the cursor on must exist, as the second is looked at below.
    line.resize(std::max(line.size(), m_column + 2), " ");
    // Half a wide character does not stay on the screen.
    if (line[m_column].empty() && m_column > 0)
        line[m_column - 1] = " ";
    else if (is_wide(line[m_column]) && line[m_column + 1].empty())
        line[m_column + 1] = " ";
    line[m_column++] = std::move(shown);
}

bool terminal_session_c::is_wide(std::string_view shown)
{
    // The blocks of the characters that the tests type.
    if (shown.size() != 3 || static_cast<unsigned char>(shown[0]) < 0xe3 ||
        static_cast<unsigned char>(shown[0]) > 0xe9)
        return false;
    return true;
}

std::string terminal_session_c::text_of(const row_t& row)
{
    std::string text;
    for (const std::string& column : row)
        text += column;
    return text;
}

void terminal_session_c::apply_escape()
{
    const std::string sequence = std::exchange(m_escape, {});
    if (sequence[1] != '[')
        return;
    // "\033[12C" has 5 bytes, so the two from index 2 give 12; without a number the count is 1.
    const size_t count =
        text_to_number<size_t>(sequence.substr(2, sequence.size() - 3)).value_or(1);
    switch (sequence.back()) {
    case 'A':
        m_row -= std::min(m_row, count);
        break;
    case 'C':
        m_column += count;
        break;
    case 'D':
        m_column -= std::min(m_column, count);
        break;
    // J and K ignore the number and erase from the cursor on: J drops the rows below, then the
    // rest of the row as K does.
    case 'J':
        m_lines.resize(m_row + 1);
        [[fallthrough]];
    case 'K':
        m_lines[m_row].resize(std::min(m_lines[m_row].size(), m_column));
        break;
    default:
        break;
    }
}

testing::AssertionResult replay_transcript(terminal_session_c& terminal,
                                           std::string_view transcript)
{
    replay_c replay(terminal);
    for (size_t number = 1; !transcript.empty(); ++number) {
        const std::string_view line = transcript.substr(0, transcript.find('\n'));
        transcript.remove_prefix(std::min(line.size() + 1, transcript.size()));
        if (line.starts_with("//"))
            continue;
        if (auto result = replay.take(line); !result)
            return result << "\n(before line " << number << " of the transcript)";
    }
    return testing::AssertionSuccess();
}
