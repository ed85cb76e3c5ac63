#include "platform/editor/paste_reader.h"

#include "platform/editor/terminal_text.h"
#include "platform/values/text_columns.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr size_t max_character_bytes = 4;

/// The columns that the terminal gives `prompt`, when the shell can show it as the editor does:
/// printable ASCII, but for the editor's own marks, and whole characters beyond it.
std::optional<size_t> shown_columns(std::string_view prompt)
{
    size_t columns = 0;
    while (!prompt.empty()) {
        const text_character_t character = text_first_character(prompt);
        const char first = prompt[0];
        const bool beyond_ascii = static_cast<unsigned char>(first) >= 0x80;
        if (character.columns == 0 || first == '%' ||
            (beyond_ascii &&
             character.bytes != utf8_character_length(static_cast<unsigned char>(first))))
            return std::nullopt;
        columns += character.columns;
        prompt.remove_prefix(character.bytes);
    }
    return columns;
}

} // namespace

bool paste_reader_c::keys_wait(GetLine* editor) const
{
    // With its output elsewhere, the editor neither shows nor echoes a line.
    return m_usable && gl_echo_mode(editor, -1) == 1 && isatty(STDOUT_FILENO) == 1 &&
           more_keys_wait();
}

bool paste_reader_c::take_line(GetLine* editor, const std::string& prompt, std::string& line)
{
    line.clear();
    const auto plain = [](char key) { return key >= ' ' && key < 0x7f && key != '?'; };
    const auto columns = static_cast<size_t>(std::max(gl_terminal_size(editor, 80, 24).ncolumn, 0));
    const auto prompt_columns = shown_columns(prompt);
    termios editing = m_outside;
    if (!prompt_columns || *prompt_columns + 2 > columns ||
        (!m_quiet && tcgetattr(STDIN_FILENO, &editing) != 0)) {
        quiet(editor);
        return false;
    }
    // As the editor reads keys: unprocessed, without echo, with signal keys still signals.
    termios keys = editing;
    keys.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    // A read returns at once when no key waits: an interrupt empties the terminal's input.
    termios reading = keys;
    reading.c_cc[VMIN] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &reading);
    // A signal that would make the editor drop the line waits until the keys have been read,
    // and the line is dropped.
    sigset_t dropping{}, pending{};
    sigemptyset(&dropping);
    for (const int signal : ending_signals)
        sigaddset(&dropping, signal);
    pthread_sigmask(SIG_BLOCK, &dropping, &m_signals);
    const auto dropped = [&] {
        sigpending(&pending);
        return std::ranges::any_of(ending_signals,
                                   [&](int signal) { return sigismember(&pending, signal) == 1; });
    };
    bool whole = false;
    std::optional<char> editors_key;
    char key = 0;
    // Keys that come after an interrupt are the next line's: reading stops at the signal. (Which
    // side of it the key read as it comes was typed on, the terminal does not tell.)
    const auto next_key = [&] { return !dropped() && read(STDIN_FILENO, &key, 1) == 1; };
    // The line is shown as the editor shows it: where a character fills a row's last column,
    // the editor moves the cursor to the next row itself, with a blank that it steps back over.
    std::string shown = "\r" + prompt;
    const auto taken = [&](std::string_view character, size_t& column, size_t width) {
        line += character;
        shown += character;
        column += width;
        if (column % columns == 0)
            shown += " \b";
    };
    // The rest of a line longer than the editor holds is the editor's, which refuses it.
    for (size_t column = *prompt_columns;
         !whole && !editors_key && line.size() + max_character_bytes < m_longest_line;) {
        if (!next_key())
            break;
        const size_t length = utf8_character_length(static_cast<unsigned char>(key));
        if (key == '\r' || key == '\n') {
            whole = true;
        } else if (plain(key)) {
            taken(std::string_view(&key, 1), column, 1);
        } else if (length > 1) {
            // A character is taken whole; what is read of one that is not is the editor's.
            std::string character(1, key);
            bool read_on = true;
            while (character.size() < length && (read_on = next_key()) &&
                   continues_utf8(static_cast<unsigned char>(key)))
                character += key;
            const size_t width = text_first_character(character).columns;
            // A character two columns wide does not begin in a row's last column, and one that
            // takes none goes on the one before it: the editor lays both out in a way of its own.
            if (character.size() < length || width == 0 ||
                (width == 2 && column % columns == columns - 1)) {
                line += character;
                if (character.size() < length && read_on)
                    editors_key = key;
                break;
            }
            taken(character, column, width);
        } else {
            editors_key = key;
        }
    }
    // Whatever the editor does next, keys that arrive meanwhile are not echoed.
    termios quiet = editing;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    m_outside = editing;
    m_quiet = true;
    m_quieted = quiet;
    if (dropped()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        note_quiet_settings();
        line.clear();
        defer_to_editor(pending);
        // The editor reads keys that wait before it sees that the signals do: it reads the other
        // terminal, where none waits, until it has taken them.
        hand_back({}, quiet, quiet);
        return false;
    }
    if (!whole) {
        // The editor goes on with the line. Until it reads, keys that arrive stay unechoed; the
        // settings outside the line, still without echo, are put back when the line ends.
        pthread_sigmask(SIG_SETMASK, &m_signals, nullptr);
        if (!editors_key || !hand_back(std::string_view(&*editors_key, 1), keys, quiet)) {
            tcsetattr(STDIN_FILENO, TCSANOW, &keys);
            m_saved = quiet;
            m_settings_changed = true;
        }
        return false;
    }
    // Shown before the settings go back, as the editor does.
    shown += "\r\n";
    std::fflush(stdout);
    for (size_t at = 0; at < shown.size();) {
        const ssize_t written = write(STDOUT_FILENO, shown.data() + at, shown.size() - at);
        if (written < 0 && errno != EINTR)
            break;
        at += written > 0 ? static_cast<size_t>(written) : 0;
    }
    m_quiet = more_keys_wait();
    tcsetattr(STDIN_FILENO, TCSADRAIN, m_quiet ? &quiet : &editing);
    if (m_quiet)
        note_quiet_settings();
    pthread_sigmask(SIG_SETMASK, &m_signals, nullptr);
    return true;
}

void paste_reader_c::quiet(GetLine* editor)
{
    // A terminal set up anew since the echo went off, echoing again, is taken as it now is.
    termios now{};
    if (!m_usable || gl_echo_mode(editor, -1) != 1 || isatty(STDOUT_FILENO) != 1 ||
        tcgetattr(STDIN_FILENO, &now) != 0 || !(now.c_lflag & ECHO))
        return;
    termios quiet = now;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    m_outside = now;
    m_quiet = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    if (m_quiet)
        note_quiet_settings();
}

void paste_reader_c::quiet_while_keys_wait(GetLine* editor)
{
    if (keys_wait(editor))
        quiet(editor);
    else
        speak();
}

void paste_reader_c::speak()
{
    termios now{};
    if (std::exchange(m_quiet, false) && tcgetattr(STDIN_FILENO, &now) == 0 &&
        same_settings(now, m_quieted))
        tcsetattr(STDIN_FILENO, TCSADRAIN, &m_outside);
}

bool paste_reader_c::more_keys_wait()
{
    int waiting = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0;
}

void paste_reader_c::take_terminal_back(bool line_ended)
{
    int left = 0;
    // Signals for the editor to take keep it on the other terminal, where no key waits, until the
    // line ends: it would take a key of the terminal before them.
    if (m_handed && (line_ended ||
                     (!m_deferred_any && ioctl(STDIN_FILENO, FIONREAD, &left) == 0 && left == 0))) {
        termios editing{};
        const bool known = tcgetattr(STDIN_FILENO, &editing) == 0;
        tcflush(m_other, TCIFLUSH);
        dup2(m_terminal, STDIN_FILENO);
        if (known && !line_ended)
            tcsetattr(STDIN_FILENO, TCSANOW, &editing);
        eventfd_t count = 0;
        eventfd_read(m_wake, &count);
        m_handed = false;
    }
    // The editor put back on the terminal what the other one had when the line began.
    if (line_ended && std::exchange(m_settings_changed, false)) {
        tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
        if (m_quiet)
            note_quiet_settings();
    }
}

void paste_reader_c::raise_deferred()
{
    if (!std::exchange(m_deferred_any, false))
        return;
    eventfd_t count = 0;
    eventfd_read(m_wake, &count);
    for (const int signal : ending_signals)
        if (sigismember(&m_deferred, signal) == 1)
            std::raise(signal);
    sigemptyset(&m_deferred);
}

void paste_reader_c::note_reading_settings()
{
    m_reading_settings_known = tcgetattr(m_terminal, &m_reading_settings) == 0;
}

bool paste_reader_c::give_back(std::string_view keys)
{
    termios reading{};
    return m_usable && tcgetattr(STDIN_FILENO, &reading) == 0 &&
           (m_settings_changed || m_reading_settings_known) &&
           hand_back(keys, reading, m_settings_changed ? m_saved : m_reading_settings);
}

paste_reader_c::paste_reader_c()
{
    m_terminal = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[64];
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 &&
        ptsname_r(master, name, sizeof name) == 0)
        m_other = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    m_master = master;
    m_usable = m_terminal >= 0 && m_wake >= 0 && m_master >= 0 && m_other >= 0;
}

paste_reader_c::~paste_reader_c()
{
    speak();
    for (const int fd : {m_terminal, m_wake, m_master, m_other})
        if (fd >= 0)
            close(fd);
}

bool paste_reader_c::hand_back(std::string_view handed, const termios& keys, const termios& saved)
{
    m_saved = saved;
    winsize size{};
    if (ioctl(m_terminal, TIOCGWINSZ, &size) == 0)
        ioctl(m_other, TIOCSWINSZ, &size);
    if (tcsetattr(m_other, TCSANOW, &keys) != 0 ||
        (!handed.empty() &&
         write(m_master, handed.data(), handed.size()) != static_cast<ssize_t>(handed.size())))
        return false;
    tcsetattr(m_terminal, TCSANOW, &keys);
    dup2(m_other, STDIN_FILENO);
    eventfd_write(m_wake, 1);
    m_handed = m_settings_changed = true;
    return true;
}

void paste_reader_c::note_quiet_settings()
{
    if (tcgetattr(STDIN_FILENO, &m_quieted) != 0) {
        m_quieted = m_outside;
        m_quieted.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    }
}

bool paste_reader_c::same_settings(const termios& one, const termios& other)
{
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag &&
           one.c_cflag == other.c_cflag && one.c_lflag == other.c_lflag &&
           std::memcmp(one.c_cc, other.c_cc, sizeof one.c_cc) == 0;
}

void paste_reader_c::defer_to_editor(const sigset_t& pending)
{
    sigemptyset(&m_deferred);
    for (const int signal : ending_signals) {
        if (sigismember(&pending, signal) != 1)
            continue;
        sigset_t one{};
        sigemptyset(&one);
        sigaddset(&one, signal);
        const timespec at_once{};
        if (sigtimedwait(&one, nullptr, &at_once) == signal)
            sigaddset(&m_deferred, signal);
    }
    pthread_sigmask(SIG_SETMASK, &m_signals, nullptr);
    m_deferred_any = true;
    eventfd_write(m_wake, 1);
}

paste_reader_c& paste_reader()
{
    static paste_reader_c reader;
    return reader;
}
