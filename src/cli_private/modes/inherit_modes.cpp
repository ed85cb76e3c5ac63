/*
 * Keeps inherited modes as marked strings and tells whether a mode is covered by one of them. The
 * mark is part of the entry, so the same mode can be listed once of each kind. A command without a
 * configuration part changes nothing and is never covered.
 */
#include "cli_private/modes/inherit_modes.h"

#include "platform/values/fq.h"

namespace {

constexpr std::string_view with_submodes_mark = "P:";
constexpr std::string_view alone_mark = "N:";

const char* mode_of(const char* entry)
{
    // Both marks must have the same length, since this skips either of them by the length of one.
    return entry + alone_mark.size();
}

bool covers_submodes(const char* entry)
{
    return entry[0] == with_submodes_mark[0];
}

// The configuration part, with a run of leading separators taken as one; null when it has none.
const char* normal_mode(const char* fq)
{
    const char* mode = cli_fq_get_conf(fq);
    while (mode && mode[0] && mode[1] == CLI_FQ_SEPARATOR)
        ++mode;
    return mode;
}

template <typename Predicate>
void remove_all(string_array_c& entries, Predicate fits)
{
    // Going from the end, a deletion does not shift the entries still to be visited. The test
    // comes before the decrement, so an empty list ends at once.
    for (uint32_t i = entries.count(); i-- > 0;)
        if (fits(entries[i]))
            entries.del(i);
}

} // namespace

void inherit_modes_c::add_mode(const char* fq, unsigned with_submodes)
{
    const char* mode = normal_mode(fq);
    if (!mode)
        return;
    const auto entry = std::string(with_submodes ? with_submodes_mark : alone_mark) + mode;
    if (!has_string(entry))
        add(entry);
}

void inherit_modes_c::del_mode(const char* fq, unsigned with_submodes)
{
    const char* mode = cli_fq_get_conf(fq);
    if (!mode)
        return;
    // A copy, since the caller may have the text from an entry.
    remove_all(*this, [text = std::string(mode), with_submodes](const char* entry) {
        return text == mode_of(entry) && covers_submodes(entry) == (with_submodes != 0);
    });
}

void inherit_modes_c::del_mode_submodes(const char* fq)
{
    const char* mode = cli_fq_get_conf(fq);
    if (!mode)
        return;
    // The comparison is by text and not by component: "ab" also removes "abc", and an empty
    // configuration part removes every entry.
    remove_all(*this, [text = std::string(mode)](const char* entry) {
        return std::string_view(mode_of(entry)).starts_with(text);
    });
}

int inherit_modes_c::has_mode(const char* fq, const unsigned* with_submodes) const
{
    const char* normal = empty() ? nullptr : normal_mode(fq);
    if (!normal)
        return 0;
    const std::string_view mode = normal;
    // Without a flag, "P:ab" covers "ab" and "abc", while "N:ab" covers "ab" alone. With a flag,
    // the text must be equal and the kind must match, so a nonzero flag finds "ab" only through
    // "P:ab".
    return std::ranges::any_of(*this, [&](const char* entry) {
        if (mode == mode_of(entry))
            return !with_submodes || (*with_submodes != 0) == covers_submodes(entry);
        return !with_submodes && covers_submodes(entry) && mode.starts_with(mode_of(entry));
    });
}

const char* inherit_modes_c::get_fq_cmd(unsigned index, unsigned* with_submodes) const
{
    if (index >= count())
        return nullptr;
    const char* entry = (*this)[index];
    if (with_submodes)
        *with_submodes = covers_submodes(entry);
    // This points into the entry itself, so it must not be used after the entry is deleted.
    return mode_of(entry);
}
