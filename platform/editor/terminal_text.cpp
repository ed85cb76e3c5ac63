#include "platform/editor/terminal_text.h"

#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cwchar>
#include <new>
#include <utility>
#include <vector>

namespace {

/// How long the rest of a character may take to follow its first byte. A terminal sends a
/// character in one write; over a network it may come in two pieces.
constexpr int continuation_wait_ms = 50;

constexpr unsigned char first_slot_byte = 0x80;

/// U+FFFD, which a terminal shows in one column.
constexpr std::string_view replacement_character = "\xef\xbf\xbd";

/// What a mark that goes on the character before it is shown over, in the column of its own
/// that the editor counts for it: the terminal would put it in the column of that character,
/// and it would stay there when the editor takes it out of the line.
constexpr char mark_base = ' ';

bool beyond_ascii(char byte)
{
    return static_cast<unsigned char>(byte) >= first_slot_byte;
}

/// The code point of a whole UTF-8 character; none for anything else.
std::optional<char32_t> code_point(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    const size_t length = utf8_character_length(lead);
    if (length < 2 || character.size() != length)
        return std::nullopt;
    char32_t code = lead & (0x7f >> length);
    for (const char byte : character.substr(1))
        code = (code << 6) | (static_cast<unsigned char>(byte) & 0x3f);
    return code;
}

/// The columns in which a terminal shows `character`, as the C library's UTF-8 locale has it;
/// -1 for what it does not show as a character. The thread takes that locale for the question
/// alone, and gets its character classes back as they were: while the editor reads they are the
/// editor's own (see character_classes.h).
int columns_of(std::string_view character)
{
    const auto code = code_point(character);
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!code || !utf8)
        return -1;
    const unsigned short* const classes = *__ctype_b_loc();
    const locale_t before = uselocale(utf8);
    const int columns = wcwidth(static_cast<wchar_t>(*code));
    uselocale(before);
    *__ctype_b_loc() = classes;
    return columns;
}

bool is_wide(std::string_view character)
{
    return columns_of(character) == 2;
}

/// Whether `text` is the beginning of a UTF-8 character that more bytes would make whole.
bool begins_character(std::string_view text)
{
    const size_t whole = utf8_character_length(static_cast<unsigned char>(text[0]));
    return whole > text.size() && terminal_character_length(text) == text.size();
}

/// Whether another byte can be read from `fd` without waiting long.
bool byte_arrives(int fd)
{
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0)
        return true;
    pollfd readable{fd, POLLIN, 0};
    return poll(&readable, 1, continuation_wait_ms) == 1 && (readable.revents & POLLIN) != 0;
}

/// Blocks every signal while it lives. The editor jumps out of its signal handler to where it
/// started reading: the tables here are changed only where no signal can come.
class signals_held_c {
public:
    signals_held_c()
    {
        sigset_t all{};
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_before);
    }
    ~signals_held_c() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    signals_held_c(const signals_held_c&) = delete;
    signals_held_c& operator=(const signals_held_c&) = delete;

private:
    sigset_t m_before{};
};

} // namespace

size_t terminal_character_length(std::string_view text)
{
    if (text.empty())
        return 0;
    const size_t whole =
        std::min(utf8_character_length(static_cast<unsigned char>(text[0])), text.size());
    size_t length = 1;
    while (length < whole && continues_utf8(static_cast<unsigned char>(text[length])))
        ++length;
    return length;
}

void terminal_text_c::begin_line()
{
    m_held.reset();
    m_as_bytes = false;
    m_begun.clear();
    m_wide_in_line = false;
    m_handed.clear();
    m_waiting_key.clear();
    m_unplaced.clear();
    m_restart.reset();
}

std::optional<unsigned char> terminal_text_c::slot_for(std::string_view character)
{
    try {
        if (const auto found = m_slot_of.find(std::string(character)); found != m_slot_of.end()) {
            m_last_use[found->second] = ++m_clock;
            m_held.set(found->second);
            return found->second;
        }
        // A free slot, else the one used longest ago that no line holds.
        std::optional<size_t> chosen;
        for (size_t slot = 0; slot < slots; ++slot) {
            if (m_held.test(slot))
                continue;
            if (m_character[slot].empty()) {
                chosen = slot;
                break;
            }
            if (!chosen || m_last_use[slot] < m_last_use[*chosen])
                chosen = slot;
        }
        if (!chosen)
            return std::nullopt;
        const auto slot = static_cast<unsigned char>(*chosen);
        std::string& held_before = m_character[slot];
        m_slot_of.erase(held_before);
        m_slot_of.emplace(character, slot);
        held_before = character;
        m_last_use[slot] = ++m_clock;
        m_held.set(slot);
        return slot;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> terminal_text_c::to_editor(std::string_view text)
{
    if (m_as_bytes)
        return std::string(text);
    std::string editor_text;
    editor_text.reserve(text.size());
    while (!text.empty()) {
        if (!beyond_ascii(text[0])) {
            editor_text += text[0];
            text.remove_prefix(1);
            continue;
        }
        const size_t length = terminal_character_length(text);
        const auto slot = slot_for(text.substr(0, length));
        if (!slot)
            return std::nullopt;
        editor_text += static_cast<char>(first_slot_byte + *slot);
        if (is_wide(text.substr(0, length))) {
            editor_text += static_cast<char>(filler);
            m_wide_in_line = true;
        }
        text.remove_prefix(length);
    }
    return editor_text;
}

bool terminal_text_c::fits(std::string_view text, size_t room) const
{
    if (m_as_bytes)
        return true;
    std::vector<std::string_view> added;
    while (!text.empty()) {
        const size_t length = beyond_ascii(text[0]) ? terminal_character_length(text) : 1;
        const std::string_view character = text.substr(0, length);
        text.remove_prefix(length);
        if (length == 1 && !beyond_ascii(character[0]))
            continue;
        const auto found = m_slot_of.find(std::string(character));
        if ((found == m_slot_of.end() || !m_held.test(found->second)) &&
            std::ranges::find(added, character) == added.end())
            added.push_back(character);
    }
    return held() + added.size() + room <= slots;
}

void terminal_text_c::hold(std::string_view editor_text)
{
    for (const char byte : editor_text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code == filler)
            m_wide_in_line = true;
        else if (code >= first_slot_byte && !m_character[code - first_slot_byte].empty())
            m_held.set(code - first_slot_byte);
    }
}

std::string terminal_text_c::from_editor(std::string_view editor_text) const
{
    if (m_as_bytes)
        return std::string(editor_text);
    std::string text;
    text.reserve(editor_text.size());
    for (const char byte : editor_text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code == filler)
            continue;
        if (code < first_slot_byte || m_character[code - first_slot_byte].empty())
            text += byte;
        else
            text += m_character[code - first_slot_byte];
    }
    return text;
}

bool terminal_text_c::hand(std::string_view keys, bool translated)
{
    if (keys.empty())
        return true;
    if (!m_give_back)
        return false;
    try {
        for (const char key : keys)
            m_handed.push_back({key, translated});
    } catch (const std::bad_alloc&) {
        m_handed.clear();
        return false;
    }
    if (m_give_back(keys.size()))
        return true;
    m_handed.erase(m_handed.end() - static_cast<ptrdiff_t>(keys.size()), m_handed.end());
    return false;
}

bool terminal_text_c::next_byte(int fd, unsigned char& next)
{
    if (!m_handed.empty()) {
        const handed_key_t handed = m_handed.front();
        unsigned char token = 0;
        if (handed.translated || !continues_utf8(static_cast<unsigned char>(handed.key)) ||
            read(fd, &token, 1) != 1)
            return false;
        m_handed.pop_front();
        next = static_cast<unsigned char>(handed.key);
        return true;
    }
    if (!byte_arrives(fd) || read(fd, &next, 1) != 1)
        return false;
    if (continues_utf8(next))
        return true;
    // It begins the next key, which the editor reads after this one.
    hand(std::string_view(reinterpret_cast<const char*>(&next), 1), false);
    return false;
}

std::optional<char> terminal_text_c::translate(int fd, unsigned char first)
{
    char character[4] = {static_cast<char>(first)};
    size_t length = 1;
    const size_t whole = utf8_character_length(first);
    for (unsigned char next = 0; length < whole && next_byte(fd, next);)
        character[length++] = static_cast<char>(next);
    const std::string_view taken(character, length);
    const auto slot = slot_for(taken);
    if (!slot) {
        m_unplaced = taken; // at most four bytes: no allocation
        return std::nullopt;
    }
    if (is_wide(taken)) {
        m_wide_in_line = true;
        const char shows_nothing = static_cast<char>(filler);
        // In a paste the next keys wait already: the other terminal, which costs a dozen system
        // calls, is not needed to make the editor read again.
        int waiting = 0;
        if (m_handed.empty() && ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) {
            try {
                m_handed.push_back({shows_nothing, true, false});
            } catch (const std::bad_alloc&) {
                hand(std::string_view(&shows_nothing, 1), true);
            }
        } else {
            hand(std::string_view(&shows_nothing, 1), true);
        }
    }
    return static_cast<char>(first_slot_byte + *slot);
}

bool terminal_text_c::waits_for_cursor(int fd, char key)
{
    if (!m_wide_in_line || m_observing_keys.empty() || !m_give_back || !m_handed.empty())
        return false;
    std::string sequence(1, key);
    switch (key) {
    case '\x7f': // Backspace
    case '\b':   // Control-H
    case '\x02': // Control-B
        m_waiting_goes = goes_t::before;
        break;
    case '\x04': // Control-D
    case '\x06': // Control-F
        m_waiting_goes = goes_t::under;
        break;
    case '\x1b': {
        // A cursor key, whose sequence the terminal sends in one write: Esc [ or Esc O, then C
        // or D; or Delete, Esc [ 3 ~.
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting < 2)
            return false;
        for (char next = 0; sequence.size() < static_cast<size_t>(std::min(waiting, 3)) + 1 &&
                            read(fd, &next, 1) == 1;) {
            sequence += next;
            const std::string_view read_so_far = sequence;
            if (read_so_far == "\x1b[D" || read_so_far == "\x1bOD") {
                m_waiting_goes = goes_t::before;
                break;
            }
            if (read_so_far == "\x1b[C" || read_so_far == "\x1bOC" || read_so_far == "\x1b[3~") {
                m_waiting_goes = goes_t::under;
                break;
            }
            if (read_so_far != "\x1b[" && read_so_far != "\x1bO" && read_so_far != "\x1b[3")
                break;
        }
        const std::string_view read_so_far = sequence;
        if (read_so_far != "\x1b[D" && read_so_far != "\x1bOD" && read_so_far != "\x1b[C" &&
            read_so_far != "\x1bOC" && read_so_far != "\x1b[3~") {
            hand(read_so_far.substr(1), false);
            return false;
        }
        break;
    }
    default:
        return false;
    }
    if (!hand(std::string_view(m_observing_keys).substr(1), true)) {
        hand(std::string_view(sequence).substr(1), false);
        return false;
    }
    m_waiting_key = sequence;
    return true;
}

void terminal_text_c::observe(std::string_view editor_line, size_t cursor, int count,
                              bool vi_command)
{
    if (!m_unplaced.empty()) {
        cursor = std::min(cursor, editor_line.size());
        try {
            std::string before = from_editor(editor_line.substr(0, cursor));
            before += m_unplaced;
            const size_t at = before.size();
            m_restart = restart_t{before + from_editor(editor_line.substr(cursor)), at};
        } catch (const std::bad_alloc&) {
            m_restart.reset();
        }
        m_unplaced.clear();
        return;
    }
    if (m_waiting_key.empty())
        return;
    const std::string waiting = std::exchange(m_waiting_key, {});
    const auto at = [&](size_t place) { return static_cast<unsigned char>(editor_line[place]); };
    std::string keys;
    // vi's command mode leaves the cursor on the last column of a character (Esc, $, e and the
    // like), and it then stands on that character.
    if (vi_command && m_cursor_left_key && cursor > 0 && cursor < editor_line.size() &&
        at(cursor) == filler) {
        keys += m_cursor_left_key;
        --cursor;
    }
    // The count typed before the key went to the shell's action.
    if (vi_command && count > 1)
        keys += std::to_string(count);
    // Command mode moves the cursor over a character with keys of its own (see the editor's vi
    // steps), which take the count as characters; the cursor keys move as h and l.
    std::string key = waiting;
    if (vi_command && (key == "\x1b[D" || key == "\x1bOD"))
        key = "h";
    else if (vi_command && (key == "\x1b[C" || key == "\x1bOC"))
        key = "l";
    const bool stepped_by_vi =
        vi_command && (key == "\x7f" || key == "\b" || key == "h" || key == "l");
    const bool over_two =
        !stepped_by_vi &&
        (m_waiting_goes == goes_t::before
             ? cursor >= 1 && cursor <= editor_line.size() && at(cursor - 1) == filler
             : m_waiting_goes == goes_t::under && cursor + 1 < editor_line.size() &&
                   at(cursor + 1) == filler && at(cursor) >= first_slot_byte);
    keys += over_two ? key + key : key;
    hand(keys, true);
}

ssize_t terminal_text_c::read_key(int fd, char* key, size_t size)
{
    if (size == 0)
        return read(fd, key, 0);
    if (!m_handed.empty() && !m_handed.front().token) {
        const signals_held_c held;
        *key = m_handed.front().key;
        m_handed.pop_front();
        return 1;
    }
    for (;;) {
        // The editor lets its signals in for this read alone: nothing here outlives one.
        unsigned char first = 0;
        const ssize_t got = read(fd, &first, 1);
        if (got <= 0 ||
            (m_handed.empty() && (m_as_bytes || (first < first_slot_byte && !m_wide_in_line)))) {
            if (got > 0)
                *key = static_cast<char>(first);
            return got;
        }
        std::optional<char> translated;
        bool from_terminal = true;
        {
            const signals_held_c held;
            if (!m_handed.empty()) {
                // What was read stands for the key handed to the editor.
                const handed_key_t handed = m_handed.front();
                m_handed.pop_front();
                if (handed.translated) {
                    *key = handed.key;
                    return 1;
                }
                first = static_cast<unsigned char>(handed.key);
                from_terminal = false;
            }
            // What follows Esc alone, in emacs mode, is a key held with Meta: as it is.
            const bool after_escape = std::exchange(m_after_escape, false);
            if (m_as_bytes || first < first_slot_byte) {
                const bool waits = from_terminal && !after_escape &&
                                   waits_for_cursor(fd, static_cast<char>(first));
                m_after_escape = m_cursor_left_key == '\0' && first == '\x1b' && !waits;
                *key = waits ? m_observing_keys[0] : static_cast<char>(first);
                return 1;
            }
            translated = translate(fd, first);
            // Every byte stands for a character of the line or its history: the line is read
            // again with this one in it (see observe).
            if (!translated && !m_unplaced.empty() && m_handed.empty() &&
                !m_observing_keys.empty() &&
                hand(std::string_view(m_observing_keys).substr(1), true)) {
                *key = m_observing_keys[0];
                return 1;
            }
            if (!translated)
                m_unplaced.clear();
        }
        if (translated) {
            *key = *translated;
            return 1;
        }
        // Nor can the line be read again: this character is not taken.
        const char bell = '\a';
        static_cast<void>(write(STDOUT_FILENO, &bell, 1));
    }
}

void terminal_text_c::show_as_bytes(std::string_view text)
{
    // A character begun at the end of the last write is shown with the bytes that end it.
    std::string written = std::exchange(m_begun, {});
    const size_t carried = written.size();
    written += text;
    std::string_view rest = written;
    while (!rest.empty()) {
        const size_t length = beyond_ascii(rest[0]) ? terminal_character_length(rest) : 1;
        const std::string_view character = rest.substr(0, length);
        if (length == rest.size() && begins_character(character)) {
            m_begun = character;
            break;
        }
        const int columns = length > 1 ? columns_of(character) : beyond_ascii(rest[0]) ? -1 : 1;
        if (columns >= 0 && static_cast<size_t>(columns) <= length) {
            if (columns == 0)
                m_shown += mark_base;
            m_shown += character;
            m_shown.append(length - static_cast<size_t>(std::max(columns, 1)), ' ');
        } else {
            for (size_t byte = 0; byte < length; ++byte)
                m_shown += replacement_character;
        }
        rest.remove_prefix(length);
        const size_t ends = written.size() - rest.size();
        for (size_t byte = std::max(ends - length, carried); byte < ends; ++byte)
            m_shown_ends.push_back(m_shown.size());
    }
    // The bytes of the character begun count as written now: the terminal has them with the
    // next write, which comes with the key that ends it or with the cursor's move.
    m_shown_ends.resize(text.size(), m_shown.size());
}

ssize_t terminal_text_c::write_text(int fd, const char* text, size_t size)
{
    const std::string_view shown(text, size);
    if (std::ranges::none_of(shown, beyond_ascii) && m_begun.empty()) {
        m_after_wide = m_after_wide && size == 0;
        return write(fd, text, size);
    }
    const signals_held_c held;
    try {
        m_shown.clear();
        m_shown_ends.clear();
        if (m_as_bytes)
            show_as_bytes(shown);
        for (const char byte : m_as_bytes ? std::string_view() : shown) {
            const auto code = static_cast<unsigned char>(byte);
            const std::string* character = code >= first_slot_byte && code != filler
                                               ? &m_character[code - first_slot_byte]
                                               : nullptr;
            if (code == filler) {
                // It takes its column with the character before it; alone, as when that one has
                // just been deleted in front of the cursor, a blank of its own.
                if (!m_after_wide)
                    m_shown += ' ';
            } else if (character && !character->empty()) {
                // A byte that begins no character, or a character cut short, is kept in the line
                // as typed; the terminal is not given it, as it could take the bytes after it
                // into it, but the mark of a character it cannot show, in the column it takes.
                // So is a control character.
                const int columns = columns_of(*character);
                if (columns == 0)
                    m_shown += mark_base;
                m_shown += columns < 0 ? replacement_character : std::string_view(*character);
            } else {
                m_shown += byte;
            }
            m_after_wide = character && is_wide(*character);
            m_shown_ends.push_back(m_shown.size());
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    size_t written = 0;
    while (written < m_shown.size()) {
        const ssize_t done = write(fd, m_shown.data() + written, m_shown.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        written += static_cast<size_t>(done);
    }
    if (written == m_shown.size())
        return static_cast<ssize_t>(size);
    // The editor writes again what the terminal did not take whole.
    const auto taken =
        static_cast<size_t>(std::ranges::upper_bound(m_shown_ends, written) - m_shown_ends.begin());
    m_after_wide = false;
    m_begun.clear();
    return taken > 0 ? static_cast<ssize_t>(taken) : -1;
}

terminal_text_c& terminal_text()
{
    static terminal_text_c text;
    return text;
}

// The editor's archive calls these in place of read and write (see the build's dependencies).
extern "C" ssize_t editor_terminal_read(int fd, void* key, size_t size)
{
    return terminal_text().read_key(fd, static_cast<char*>(key), size);
}

extern "C" ssize_t editor_terminal_write(int fd, const void* text, size_t size)
{
    return terminal_text().write_text(fd, static_cast<const char*>(text), size);
}
