#include "platform/editor/history_loading.h"

#include "platform/editor/terminal_text.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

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

} // namespace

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

editor_line_t prepare_line(GetLine* editor, editor_state_t& state, const std::string& start,
                           std::optional<size_t> cursor)
{
    auto& text = terminal_text();
    // Without a terminal on both sides libtecla edits nothing and the terminal's driver takes the
    // line: its bytes go into the line as they came, and nothing is handed to the editor.
    const bool edited = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    const int group = selected_group(editor);
    const auto recalled = state.history.recalled(group, strict_history_groups());

    // First with what libtecla holds kept, then, when that takes the room of newer lines, anew.
    for (const bool anew : {false, true}) {
        text.begin_line();
        if (anew)
            forget_loaded_lines(editor, state);
        else if (!state.loaded_as_bytes)
            for (const std::string& held : state.loaded_text)
                text.hold(held);
        auto prompt = edited ? text.to_editor(state.prompt) : std::nullopt;
        auto begun = prompt ? text.to_editor(start) : std::nullopt;
        if (!begun && edited && !anew && !state.loaded.empty())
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
