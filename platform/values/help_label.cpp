/*
 * Builds, merges and orders lists of help candidates, which are held as owned pointers. Sorting
 * ends by dropping repeats, and both work by moving pointers, never by copying labels.
 */
#include "platform/values/help_label.h"

#include "platform/values/text.h"

#include <set>

int help_label_ptrs_c::add(const char* help, const char* name, bool completable, bool sort,
                           const char* default_text, int kind, const char* suffix)
{
    const auto text = [](const char* maybe) { return maybe ? maybe : ""; };
    auto* label = new help_label_c{{},   text(help),         text(name), completable,
                                   sort, text(default_text), kind,       text(suffix)};
    // The label changes hands only if the array takes it; otherwise it is still owned here and
    // must be deleted.
    if (label && add(label))
        return 1;
    delete label;
    return 0;
}

void help_label_ptrs_c::add_and_set_static_role(help_label_ptrs_c& from, uint32_t static_role)
{
    for (help_label_c*& label : from) {
        label->static_role = static_role;
        // The slot is nulled so that clearing `from` cannot touch a label this list now holds.
        if (add(label))
            label = nullptr;
    }
    from.clear();
}

void help_label_ptrs_c::sort()
{
    std::stable_sort(begin(), end(), [](const help_label_c* a, const help_label_c* b) {
        // Two unsorted labels compare as equal, so the stable sort keeps their order.
        if (!a->sort || !b->sort)
            return a->sort && !b->sort;
        return std::ranges::lexicographical_compare(a->name, b->name, {}, to_lower, to_lower);
    });
    drop_repeats();
}

void help_label_ptrs_c::drop_repeats()
{
    std::set<std::pair<std::string_view, std::string_view>> seen;
    uint32_t kept = 0;
    // Swapping sends repeats behind the first `kept` slots, where the cut removes them. The views
    // in `seen` stay valid because no label is destroyed before that.
    for (help_label_c*& label : *this)
        if (seen.emplace(label->name, label->help).second)
            std::swap((*this)[kept++], label);
    truncate(kept);
}

void help_label_ptrs_c::copy_settings(const help_label_ptrs_c& other)
{
    step = other.step;
    found_mode = other.found_mode;
    modes_consulted = other.modes_consulted;
    piped_command = other.piped_command;
    m_args = other.m_args;
}
