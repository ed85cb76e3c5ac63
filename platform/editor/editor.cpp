#include "platform/editor/editor.h"

#include "platform/editor/paste_reader.h"
#include "platform/editor/terminal_text.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

GetLine* gl_in_lib = nullptr;

namespace {

constexpr size_t default_history_lines = 256;
constexpr size_t recall_buffer_bytes = 64 * 1024;

// libtecla offers no way to change the line from a callback. Raising a signal that it traps ends
// the read before any further key is looked at; the read is then started again with the new text.
constexpr int restart_signal = SIGURG;

struct editor_state_t {
    std::vector<gl_history_entry_t> history;
    size_t history_limit = default_history_lines;
    bool last_line_kept = false;
    int level = 1;
    unsigned long serials = 0;

    /// The lines that libtecla holds, oldest first, as it holds them, and the group they went
    /// into.
    std::vector<unsigned long> loaded;
    std::vector<std::string> loaded_text;
    std::optional<int> loaded_group;
    bool loaded_as_bytes = false;
    /// The lines that libtecla was not given, the last time it was given them anew, as their
    /// characters did not fit.
    std::vector<unsigned long> passed_over;

    std::string prompt;
    std::string editor_prompt; ///< the prompt as libtecla holds it
    std::string buffer;
    std::optional<std::string> replacement;
    std::optional<size_t> replacement_cursor; ///< in the replacement's bytes; else at its end
    bool line_dropped = false;
    std::list<gl_key_action_t> actions;
    gl_completion_t complete;
};

/// While it lives, the editor takes every byte from 0x80 as a letter, which is what each stands
/// for (see terminal_text.h): in the C locale such a byte is no printable character, and the editor
/// would take it for a key held with Meta, and words would end at it. Only the classes of this
/// thread's character table change, and only while the editor reads.
class text_beyond_ascii_c {
public:
    text_beyond_ascii_c() : m_saved(*__ctype_b_loc()) { *__ctype_b_loc() = classes(m_saved); }
    ~text_beyond_ascii_c() { *__ctype_b_loc() = m_saved; }
    text_beyond_ascii_c(const text_beyond_ascii_c&) = delete;
    text_beyond_ascii_c& operator=(const text_beyond_ascii_c&) = delete;

private:
    /// The classes of `normal` (indexed from -128, for a char of either sign, to 255), with
    /// every byte from 0x80 a printable letter; -1 stays EOF.
    static const unsigned short* classes(const unsigned short* normal)
    {
        constexpr unsigned short beyond_ascii_classes = _ISprint | _ISgraph | _ISalpha | _ISalnum;
        static std::array<unsigned short, 384> table{};
        static const bool filled = [&] {
            for (int c = -128; c < 256; ++c) {
                const bool beyond_ascii = (c < 0 && c != EOF) || c >= 0x80;
                table[static_cast<size_t>(c + 128)] = static_cast<unsigned short>(
                    normal[c] | (beyond_ascii ? beyond_ascii_classes : 0));
            }
            return true;
        }();
        static_cast<void>(filled);
        return table.data() + 128;
    }

    const unsigned short* m_saved;
};

bool strict_groups = false;

editor_state_t& state_of(GetLine* editor)
{
    static std::map<GetLine*, editor_state_t> states;
    return states[editor];
}

int selected_group(GetLine* editor)
{
    GlHistoryState state;
    gl_state_of_history(editor, &state);
    return static_cast<int>(state.group);
}

gl_history_entry_t* last_line(GetLine* editor)
{
    auto& state = state_of(editor);
    return state.last_line_kept && !state.history.empty() ? &state.history.back() : nullptr;
}

void trim_history(editor_state_t& state)
{
    if (state.history.size() > state.history_limit)
        state.history.erase(state.history.begin(),
                            state.history.end() - static_cast<ptrdiff_t>(state.history_limit));
}

bool is_recalled(const gl_history_entry_t& entry, int group, int level)
{
    switch (entry.group) {
    case GL_GROUP_GLOBAL:
        return !strict_groups || entry.typed_group == group;
    case GL_GROUP_MODE_CHANGE:
        return entry.typed_group == group || (!strict_groups && entry.level <= level);
    default:
        return entry.group == group;
    }
}

/// Whether libtecla holds the line `serial` among those it may recall.
bool is_loaded(const editor_state_t& state, unsigned long serial)
{
    return std::ranges::find(state.loaded, serial) != state.loaded.end();
}

void forget_loaded_lines(GetLine* editor, editor_state_t& state)
{
    gl_clear_history(editor, 1);
    state.loaded.clear();
    state.loaded_text.clear();
}

// libtecla can neither move nor remove a line, so it is given the recallable ones before each read.
// Each line given costs it system calls, so what it holds already is kept where it can be: the
// lines that are no longer recalled from the front of the list are dropped by a limit, and the new
// ones are appended. `texts` are the lines as libtecla is to hold them.
void load_recallable_lines(GetLine* editor, editor_state_t& state,
                           const std::vector<const gl_history_entry_t*>& recalled,
                           const std::vector<std::string>& texts, int group)
{
    std::vector<unsigned long>& loaded = state.loaded;
    const auto still_recalled =
        recalled.empty() ? loaded.end() : std::ranges::find(loaded, recalled.front()->serial);
    const auto kept = static_cast<size_t>(loaded.end() - still_recalled);
    const bool extends =
        state.loaded_group == group && state.loaded_as_bytes == terminal_text().as_bytes() &&
        !recalled.empty() && kept <= recalled.size() &&
        std::equal(still_recalled, loaded.end(), recalled.begin(),
                   [](unsigned long serial, const auto* entry) { return serial == entry->serial; });
    if (!extends)
        forget_loaded_lines(editor, state);
    const size_t first_new = extends ? kept : 0;
    for (size_t i = first_new; i < recalled.size(); ++i) {
        gl_append_history(editor, texts[i].c_str());
        loaded.push_back(recalled[i]->serial);
        state.loaded_text.push_back(texts[i]);
    }
    if (extends && loaded.size() > recalled.size()) {
        gl_limit_history(editor, static_cast<int>(recalled.size()));
        // While a line is edited, libtecla keeps it in the list too, and a limit would drop the
        // oldest line for it.
        gl_limit_history(editor, -1);
        const auto dropped = static_cast<ptrdiff_t>(loaded.size() - recalled.size());
        loaded.erase(loaded.begin(), loaded.begin() + dropped);
        state.loaded_text.erase(state.loaded_text.begin(), state.loaded_text.begin() + dropped);
    }
    state.loaded_group = group;
    state.loaded_as_bytes = terminal_text().as_bytes();
}

/// A prompt as libtecla is to show it, when its characters cannot all be translated.
std::string prompt_for_editor(std::string_view prompt)
{
    if (auto translated = terminal_text().to_editor(prompt))
        return *translated;
    std::string shown;
    while (!prompt.empty()) {
        const bool beyond_ascii = static_cast<unsigned char>(prompt[0]) >= 0x80;
        shown += beyond_ascii ? '?' : prompt[0];
        prompt.remove_prefix(beyond_ascii ? terminal_character_length(prompt) : 1);
    }
    return shown;
}

struct editor_line_t {
    std::string prompt;
    std::string start;
    int cursor = -1; ///< in `start`; -1 at its end
};

/// Where the cursor that stands `cursor` bytes into the typed `start` stands in libtecla's text.
int editor_cursor(const std::string& start, std::optional<size_t> cursor)
{
    if (!cursor || *cursor >= start.size())
        return -1;
    if (terminal_text().as_bytes())
        return static_cast<int>(*cursor);
    const auto before = terminal_text().to_editor(std::string_view(start).substr(0, *cursor));
    return before ? static_cast<int>(before->size()) : -1;
}

/// Gives libtecla the lines it may recall, and the prompt and start of the line to read, in its
/// text: what it holds keeps its characters for the whole line, and room is left for those typed.
/// When the prompt and start cannot be translated, the line is read as bytes.
editor_line_t prepare_line(GetLine* editor, editor_state_t& state, const std::string& start,
                           std::optional<size_t> cursor)
{
    auto& text = terminal_text();
    const int group = selected_group(editor);
    std::vector<const gl_history_entry_t*> recalled;
    for (const auto& entry : state.history)
        if (is_recalled(entry, group, state.level))
            recalled.push_back(&entry);

    // First with what libtecla holds kept, then, when that takes the room of newer lines, anew.
    for (const bool anew : {false, true}) {
        text.begin_line();
        if (anew)
            forget_loaded_lines(editor, state);
        else if (!state.loaded_as_bytes)
            for (const std::string& held : state.loaded_text)
                text.hold(held);
        auto prompt = text.to_editor(state.prompt);
        auto begun = prompt ? text.to_editor(start) : std::nullopt;
        if (!begun && !anew && !state.loaded.empty())
            continue;
        if (!begun) {
            text.begin_line();
            text.read_as_bytes();
            prompt = state.prompt;
            begun = start;
        }
        // The newest lines that fit; one that does not is passed over, and the older ones, ASCII
        // or of characters held already, can still be recalled. A line passed over that was not
        // when libtecla was last given its lines anew makes it be given them anew.
        std::vector<const gl_history_entry_t*> chosen;
        std::vector<std::string> texts;
        std::vector<unsigned long> passed_over;
        bool newly_passed_over = false;
        for (auto entry = recalled.rbegin(); entry != recalled.rend(); ++entry) {
            if (!is_loaded(state, (*entry)->serial) &&
                !text.fits((*entry)->line, terminal_text_c::room_to_type)) {
                passed_over.push_back((*entry)->serial);
                newly_passed_over =
                    newly_passed_over || std::ranges::find(state.passed_over, (*entry)->serial) ==
                                             state.passed_over.end();
                continue;
            }
            chosen.push_back(*entry);
            texts.push_back(text.to_editor((*entry)->line).value_or((*entry)->line));
        }
        if (newly_passed_over && !anew && !state.loaded.empty())
            continue;
        std::ranges::reverse(chosen);
        std::ranges::reverse(texts);
        if (anew || newly_passed_over)
            state.passed_over = std::move(passed_over);
        load_recallable_lines(editor, state, chosen, texts, group);
        return {*prompt, *begun, editor_cursor(start, cursor)};
    }
    return {state.prompt, start, -1};
}

/// Lets a newline start a new line while the editor holds the terminal in raw mode.
class output_processing_c {
public:
    output_processing_c() : m_active(tcgetattr(STDOUT_FILENO, &m_saved) == 0)
    {
        termios cooked = m_saved;
        cooked.c_oflag |= OPOST;
        if (m_active)
            tcsetattr(STDOUT_FILENO, TCSADRAIN, &cooked);
    }
    ~output_processing_c()
    {
        std::fflush(stdout);
        if (m_active)
            tcsetattr(STDOUT_FILENO, TCSADRAIN, &m_saved);
    }
    output_processing_c(const output_processing_c&) = delete;
    output_processing_c& operator=(const output_processing_c&) = delete;

private:
    termios m_saved{};
    bool m_active;
};

GlAfterAction run_key_action(GetLine* editor, void* data, int, size_t cursor, const char* line)
{
    paste_reader().take_terminal_back(false);
    auto& state = state_of(editor);
    const std::string typed = terminal_text().from_editor(line);
    const size_t at = terminal_text().from_editor(std::string_view(line, cursor)).size();
    state.buffer = typed;
    const output_processing_c output;
    const auto result = (*static_cast<gl_key_action_t*>(data))(typed.c_str(), at);
    if (result == gl_key_result_t::drop_line) {
        state.line_dropped = true;
        return GLA_RETURN;
    }
    if (result == gl_key_result_t::redraw && !state.replacement) {
        // Put the cursor where libtecla believes it to be; it then redraws the rest by itself.
        std::printf("%s%.*s", state.prompt.c_str(), static_cast<int>(at), typed.c_str());
        if (at < typed.size())
            gl_replace_prompt(editor, state.editor_prompt.c_str());
    }
    return GLA_CONTINUE;
}

/// The line being completed, as typed and as libtecla holds it.
struct completed_line_t {
    const char* typed = nullptr;
    const char* held = nullptr;
};
completed_line_t completed_line;

class scoped_completion_c {
public:
    scoped_completion_c(const char* typed, const char* held) { completed_line = {typed, held}; }
    ~scoped_completion_c() { completed_line = {}; }
    scoped_completion_c(const scoped_completion_c&) = delete;
    scoped_completion_c& operator=(const scoped_completion_c&) = delete;
};

// In vi's command mode, the keys that move or delete by a character. Each is handed to libtecla,
// once for each column of the characters it goes over, as a key of its own bound to the action:
// a byte that a terminal which makes signals of keys never sends as a key.
struct vi_step_t {
    std::array<const char*, 3> keys; ///< as command mode looks them up, with Meta
    const char* action;              ///< libtecla's
    const char* step_key;            ///< bound to the action, as command mode looks it up
    char step_byte;                  ///< the byte handed for it: Control and the same letter
    bool before;                     ///< it goes over the character before the cursor
};
constexpr vi_step_t vi_steps[] = {
    {{"M-h", "M-^H", "M-^?"}, "cursor-left", "M-^Q", '\x11', true},
    {{"M-l", nullptr, nullptr}, "cursor-right", "M-^S", '\x13', false},
    {{"M-x", nullptr, nullptr}, "forward-delete-char", "M-^C", '\x03', false},
    {{"M-X", nullptr, nullptr}, "backward-delete-char", "M-^Z", '\x1a', true},
};

char vi_step_key(const vi_step_t& step)
{
    return step.step_byte;
}

/// vi's i: on the last column of a character two columns wide, the cursor stands on that
/// character, and the text goes in front of it. libtecla's own insert would put it where the
/// cursor is; appending after the column before the character is the same without that fault.
GlAfterAction insert_in_front(GetLine*, void*, int, size_t cursor, const char* line)
{
    const std::string_view held(line);
    size_t at = cursor;
    if (at > 0 && at < held.size() &&
        static_cast<unsigned char>(held[at]) == terminal_text_c::filler)
        --at;
    terminal_text().hand_keys(
        at == 0 ? std::string("I") : std::string(cursor - at + 1, vi_step_key(vi_steps[0])) + "a");
    return GLA_CONTINUE;
}

GlAfterAction take_vi_step(GetLine*, void* data, int count, size_t cursor, const char* line)
{
    const auto& step = *static_cast<const vi_step_t*>(data);
    const std::string_view held(line);
    const auto filler_at = [&](size_t place) {
        return place < held.size() &&
               static_cast<unsigned char>(held[place]) == terminal_text_c::filler;
    };
    std::string keys;
    // On the second column of a character two columns wide, as after Esc or $, the cursor is
    // on that character: it goes back to its first.
    auto at = static_cast<ptrdiff_t>(cursor);
    if (at > 0 && filler_at(cursor)) {
        keys += vi_step_key(vi_steps[0]);
        --at;
    }
    size_t columns = 0;
    for (int taken = 0; taken < std::max(count, 1); ++taken) {
        const auto place = static_cast<size_t>(at);
        const size_t width = step.before ? (place >= 2 && filler_at(place - 1) ? 2 : place >= 1)
                                         : (place < held.size() ? 1 + filler_at(place + 1) : 0);
        if (width == 0)
            break;
        columns += width;
        at += step.before ? -static_cast<ptrdiff_t>(width) : static_cast<ptrdiff_t>(width);
    }
    // One action over all the columns, with them as its count: a deletion is then one change,
    // which u takes back whole, and what it cuts is what p puts back.
    if (columns > 1)
        keys += std::to_string(columns);
    if (columns > 0)
        keys += vi_step_key(step);
    terminal_text().hand_keys(keys);
    return GLA_CONTINUE;
}

/// The action of the key by which the shell sees the cursor (see terminal_text.h), in vi's
/// command mode or another.
GlAfterAction observe_cursor(GetLine* observed, int count, size_t cursor, const char* line,
                             bool vi_command)
{
    terminal_text().observe(line, cursor, count, vi_command);
    if (auto restart = terminal_text().take_restart()) {
        auto& state = state_of(observed);
        state.replacement = std::move(restart->line);
        state.replacement_cursor = restart->cursor;
        std::raise(restart_signal);
    }
    return GLA_CONTINUE;
}

int complete_typed_line(WordCompletion* words, void* editor, const char* line, int end)
{
    const auto& complete = state_of(static_cast<GetLine*>(editor)).complete;
    if (!complete || end < 0)
        return 0;
    const std::string_view held(line);
    const std::string typed = terminal_text().from_editor(held);
    const size_t at = terminal_text().from_editor(held.substr(0, static_cast<size_t>(end))).size();
    const scoped_completion_c completing(typed.c_str(), line);
    complete(words, typed.c_str(), static_cast<int>(at));
    return 0;
}

} // namespace

int gl_add_history_line(GetLine* editor, const char* line)
{
    if (!editor || !line)
        return 0;
    auto& state = state_of(editor);
    state.last_line_kept = state.history_limit > 0 && line[std::strspn(line, " \t")] != '\0';
    if (!state.last_line_kept)
        return 0;
    const int group = selected_group(editor);
    if (!state.history.empty() && state.history.back().line == line &&
        state.history.back().typed_group == group)
        state.history.pop_back();
    state.history.push_back({line, std::time(nullptr), group, group, state.level, ++state.serials});
    trim_history(state);
    return 0;
}

int gl_clear_history_lastline(GetLine* editor)
{
    if (editor && last_line(editor)) {
        state_of(editor).history.pop_back();
        state_of(editor).last_line_kept = false;
    }
    return 0;
}

int gl_history_set_level(GetLine* editor, int level, int reason)
{
    if (!editor)
        return 0;
    state_of(editor).level = level;
    if (auto* entry = last_line(editor); entry && reason != GL_LEVEL_KEPT)
        entry->level = level;
    return 0;
}

int gl_history_fix_group(GetLine* editor, int group)
{
    if (auto* entry = editor ? last_line(editor) : nullptr)
        entry->group = group;
    return 0;
}

int gl_history_strict_group(int strict)
{
    strict_groups = strict != 0;
    return 0;
}

void gl_history_set_size(GetLine* editor, int lines)
{
    if (!editor)
        return;
    auto& state = state_of(editor);
    state.history_limit = static_cast<size_t>(std::max(lines, 0));
    trim_history(state);
}

std::span<const gl_history_entry_t> gl_history_entries(GetLine* editor)
{
    if (!editor)
        return {};
    return state_of(editor).history;
}

const char* gl_get_buffer(GetLine* editor)
{
    return editor ? state_of(editor).buffer.c_str() : "";
}

int gl_replace_line(GetLine* editor, const char* line)
{
    if (!editor || !line)
        return 0;
    state_of(editor).replacement = line;
    state_of(editor).replacement_cursor.reset();
    return std::raise(restart_signal);
}

void gl_prompt_normal(GetLine* editor)
{
    if (editor)
        gl_prompt_style(editor, GL_LITERAL_PROMPT);
}

GetLine* gl_create(size_t max_line_length)
{
    GetLine* editor = new_GetLine(max_line_length, recall_buffer_bytes);
    if (!editor)
        return nullptr;
    state_of(editor) = {};
    paste_reader().set_longest_line(max_line_length);
    terminal_text().set_key_return([](size_t count) {
        // What the bytes are does not matter, as long as the terminal's settings leave them be.
        return paste_reader().give_back(std::string(count, 'x'));
    });
    gl_configure_getline(editor, "nobeep", nullptr, nullptr);
    gl_automatic_history(editor, 0);
    gl_trap_signal(editor, restart_signal, GLS_DONT_FORWARD, GLS_ABORT, 0);
    if (paste_reader().wake_fd() >= 0)
        gl_watch_fd(
            editor, paste_reader().wake_fd(), GLFD_READ,
            [](GetLine*, void*, int, GlFdEvent) {
                paste_reader().take_terminal_back(false);
                paste_reader().raise_deferred();
                return GLFD_CONTINUE;
            },
            nullptr);
    // The keys that step over a character two columns wide learn here where the cursor is, and
    // so does a character that found no byte of libtecla's: the line is read again with it. The
    // key is Control-\, which a terminal that makes signals of keys never sends as a key: one
    // byte, so that no part of it can be read alone when a signal ends a read.
    constexpr char observing_keys[] = "\x1c";
    if (gl_register_action(
            editor, nullptr,
            [](GetLine* observed, void*, int count, size_t cursor, const char* line) {
                return observe_cursor(observed, count, cursor, line, false);
            },
            "shell-observe-cursor", nullptr) == 0 &&
        gl_register_action(
            editor, nullptr,
            [](GetLine* observed, void*, int count, size_t cursor, const char* line) {
                return observe_cursor(observed, count, cursor, line, true);
            },
            "shell-observe-cursor-vi", nullptr) == 0 &&
        gl_bind_keyseq(editor, GL_USER_KEY, observing_keys, "shell-observe-cursor") == 0 &&
        // vi's command mode looks a key up as if Meta were held.
        gl_bind_keyseq(editor, GL_USER_KEY, "M-\x1c", "shell-observe-cursor-vi") == 0)
        terminal_text().set_observing_keys(observing_keys);
    for (const vi_step_t& step : vi_steps) {
        const std::string name = std::string("shell-vi-") + step.action;
        gl_register_action(editor, const_cast<vi_step_t*>(&step), take_vi_step, name.c_str(),
                           nullptr);
        gl_bind_keyseq(editor, GL_USER_KEY, step.step_key, step.action);
    }
    gl_register_action(editor, nullptr, insert_in_front, "shell-vi-insert", nullptr);
    // These would let whoever may type a command list or read the host's files.
    for (const char* key : {"^X*", "^X^F", "^X^R", "^Xg", "^XG", "M-*", "M-^G", "M-^I", "M-^F"})
        gl_bind_keyseq(editor, GL_USER_KEY, key, "ring-bell");
    return editor;
}

void gl_destroy(GetLine* editor)
{
    if (!editor)
        return;
    paste_reader().speak();
    state_of(editor) = {};
    del_GetLine(editor);
}

const char* gl_read_line(GetLine* editor, const char* prompt)
{
    if (!editor)
        return nullptr;
    auto& state = state_of(editor);
    state.prompt = prompt;
    state.line_dropped = false;
    state.last_line_kept = false;

    std::string pasted;
    if (!paste_reader().keys_wait(editor))
        paste_reader().speak();
    else if (paste_reader().take_line(editor, state.prompt, pasted)) {
        state.buffer = pasted;
        gl_add_history_line(editor, state.buffer.c_str());
        return state.buffer.c_str();
    }
    if (!pasted.empty())
        state.replacement = pasted;

    const char* line = nullptr;
    do {
        const std::string start = state.replacement.value_or("");
        const auto cursor = std::exchange(state.replacement_cursor, std::nullopt);
        state.replacement.reset();
        const editor_line_t begun = prepare_line(editor, state, start, cursor);
        state.editor_prompt = begun.prompt;
        paste_reader().note_reading_settings();
        {
            const text_beyond_ascii_c as_text;
            line = gl_get_line(editor, begun.prompt.c_str(), begun.start.c_str(), begun.cursor);
        }
        paste_reader().take_terminal_back(true);
    } while (!line && state.replacement);
    state.replacement.reset();
    if (!line)
        return nullptr;

    const std::string typed = terminal_text().from_editor(line);
    state.buffer.assign(typed, 0, state.line_dropped ? 0 : typed.find_first_of("\r\n"));
    gl_add_history_line(editor, state.buffer.c_str());
    paste_reader().quiet_while_keys_wait(editor);
    return state.buffer.c_str();
}

void gl_change_prompt(GetLine* editor, const char* prompt)
{
    if (!editor)
        return;
    auto& state = state_of(editor);
    state.prompt = prompt;
    state.editor_prompt = prompt_for_editor(prompt);
    gl_replace_prompt(editor, state.editor_prompt.c_str());
}

bool gl_bind_key(GetLine* editor, const char* key, gl_key_action_t action)
{
    if (!editor)
        return false;
    auto& actions = state_of(editor).actions;
    actions.push_back(std::move(action));
    const std::string name = "shell-action-" + std::to_string(actions.size());
    // Only the user's bindings outlive a change between vi and emacs mode.
    return gl_register_action(editor, &actions.back(), run_key_action, name.c_str(), nullptr) ==
               0 &&
           gl_bind_keyseq(editor, GL_USER_KEY, key, name.c_str()) == 0;
}

bool gl_complete_with(GetLine* editor, gl_completion_t complete)
{
    if (!editor)
        return false;
    state_of(editor).complete = std::move(complete);
    return gl_customize_completion(editor, editor, complete_typed_line) == 0;
}

// libtecla's own, under the name its archive gives it (see the build's dependencies).
extern "C" int tecla_cpl_add_completion(WordCompletion* words, const char* line, int word_start,
                                        int word_end, const char* suffix, const char* type_suffix,
                                        const char* cont_suffix);

int cpl_add_completion(WordCompletion* words, const char* line, int word_start, int word_end,
                       const char* suffix, const char* type_suffix, const char* cont_suffix)
{
    // libtecla keeps referring to the line that it passed; another is not translated.
    const std::string_view typed = line && line == completed_line.typed ? line : "";
    const bool in_line = !typed.empty() && word_start >= 0 && word_start <= word_end &&
                         static_cast<size_t>(word_end) <= typed.size() && suffix && type_suffix &&
                         cont_suffix;
    if (!in_line)
        return tecla_cpl_add_completion(words, line, word_start, word_end, suffix, type_suffix,
                                        cont_suffix);
    auto& text = terminal_text();
    const auto before_word = text.to_editor(typed.substr(0, static_cast<size_t>(word_start)));
    const auto to_word_end = text.to_editor(typed.substr(0, static_cast<size_t>(word_end)));
    // It keeps the suffixes too, by address.
    static std::set<std::string, std::less<>> kept_suffixes;
    bool translated = true;
    const auto held = [&](const char* added) {
        const auto editor_text = text.to_editor(added);
        translated = translated && editor_text;
        if (!editor_text || *editor_text == added)
            return added;
        return kept_suffixes.insert(*editor_text).first->c_str();
    };
    const char* added = held(suffix);
    const char* type_added = held(type_suffix);
    const char* continued = held(cont_suffix);
    if (!before_word || !to_word_end || !translated)
        return 1;
    return tecla_cpl_add_completion(
        words, completed_line.held, static_cast<int>(before_word->size()),
        static_cast<int>(to_word_end->size()), added, type_added, continued);
}

void gl_edit_mode_vi(GetLine* editor, bool vi)
{
    if (!editor)
        return;
    terminal_text().set_cursor_left_key(vi ? vi_step_key(vi_steps[0]) : '\0');
    // Those keys mean other things in emacs mode. Unbinding a key drops the mode's own binding
    // of it too, so the mode's bindings are laid down after.
    gl_bind_keyseq(editor, GL_USER_KEY, "M-i", vi ? "shell-vi-insert" : nullptr);
    for (const vi_step_t& step : vi_steps) {
        const std::string name = std::string("shell-vi-") + step.action;
        for (const char* key : step.keys)
            if (key)
                gl_bind_keyseq(editor, GL_USER_KEY, key, vi ? name.c_str() : nullptr);
    }
    gl_configure_getline(editor, vi ? "edit-mode vi" : "edit-mode emacs", nullptr, nullptr);
}
