/*
 * Lets the shell's completion callback work on a translated copy of the edited line.
 * gl_complete_with stores the callback and registers complete_typed_line, which records both forms
 * of the line in completed_line for as long as the callback runs. A completion that the callback
 * adds for that copy passes through cpl_add_completion, which maps its offsets and suffixes back
 * to the editor's form before it calls libtecla's own function.
 */
#include "platform/editor/character_classes.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/terminal_text.h"

#include <set>
#include <string>
#include <string_view>

namespace {

/// The line being completed, as typed and as libtecla holds it.
struct completed_line_t {
    const char* typed = nullptr;
    const char* held = nullptr;
};
completed_line_t completed_line;

// Declared after the typed string in complete_typed_line, so it is destroyed first and
// completed_line never points to freed text, even if the callback throws.
class scoped_completion_c {
public:
    scoped_completion_c(const char* typed, const char* held) { completed_line = {typed, held}; }
    ~scoped_completion_c() { completed_line = {}; }
    scoped_completion_c(const scoped_completion_c&) = delete;
    scoped_completion_c& operator=(const scoped_completion_c&) = delete;
};

int complete_typed_line(WordCompletion* words, void* editor, const char* line, int end)
{
    const auto& complete = state_of(static_cast<GetLine*>(editor)).complete;
    if (!complete || end < 0)
        return 0;
    const std::string_view held(line);
    const std::string typed = terminal_text().from_editor(held);
    // Byte offsets may differ between the two forms, so the cursor is the length of the translated
    // prefix: 6 held bytes that become 2 typed ones give 2.
    const size_t at = terminal_text().from_editor(held.substr(0, static_cast<size_t>(end))).size();
    const scoped_completion_c completing(typed.c_str(), line);
    const shell_classes_c classes;
    complete(words, typed.c_str(), static_cast<int>(at));
    return 0;
}

} // namespace

bool gl_complete_with(GetLine* editor, gl_completion_t complete)
{
    if (!editor)
        return false;
    state_of(editor).complete = std::move(complete);
    // The editor is also its own callback data, which is how complete_typed_line finds the state
    // again.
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
    // Unchanged text keeps the caller's pointer. Changed text is copied into the set, whose nodes
    // do not move on later inserts, so its address stays valid and equal suffixes share one copy.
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
    // One part that cannot be translated refuses the whole completion, before libtecla has been
    // given any of it.
    if (!before_word || !to_word_end || !translated)
        return 1;
    return tecla_cpl_add_completion(
        words, completed_line.held, static_cast<int>(before_word->size()),
        static_cast<int>(to_word_end->size()), added, type_added, continued);
}
