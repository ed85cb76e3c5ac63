/*
 * Keeps lists of interface ranges, alone or under a name, as copies that the list owns. New ranges
 * are appended before old ones are dropped, and a failed append is rolled back, so a replacement
 * either succeeds whole or changes nothing. Storing under a known name replaces its ranges in
 * place, which keeps names unique.
 */
#include "cli_private/tokens/ranges/cli_if_range.h"

#include "platform/log/debug.h"
#include "platform/log/syslog.h"

#include <algorithm>

if_range_ptrs_c& if_range_ptrs_c::operator=(const if_range_ptrs_c& other)
{
    if (&other != this)
        append(other);
    return *this;
}

int if_range_ptrs_c::add_if_range(const if_range_t& range)
{
    auto* copy = new (this, cli_mem_type_t::if_range) if_range_c(range);
    if (!copy) {
        CLI_WARN_NO_MEMORY();
        return 0;
    }
    if (add(copy))
        return 1;
    // The list did not take the copy over, so it is still owned here.
    delete copy;
    return 0;
}

int if_range_ptrs_c::append(const if_range_ptrs_c& other)
{
    const uint32_t before = count();
    // The count is taken once, so appending a list to itself doubles it and then ends.
    for (uint32_t i = 0, total = other.count(); i < total; ++i) {
        if (!add_if_range(*other[i])) {
            truncate(before);
            return 0;
        }
    }
    return 1;
}

int named_if_range_c::set_if_range(const if_range_ptrs_c& members)
{
    // The old ranges go only when the new ones are in; `members` may even be this list.
    const uint32_t old_count = ranges.count();
    if (!ranges.append(members))
        return 0;
    // With old A, B and new C the rotation gives C, A, B, and cutting to 3 - 2 = 1 leaves C.
    std::rotate(ranges.begin(), ranges.begin() + old_count, ranges.end());
    ranges.truncate(ranges.count() - old_count);
    return 1;
}

named_if_range_c* named_if_range_ptrs_c::find_named_if_range(const char* name) const
{
    for (named_if_range_c* named : *this)
        if (name && named->name == name)
            return named;
    return nullptr;
}

int named_if_range_ptrs_c::add_named_if_range(const char* name, const if_range_ptrs_c& ranges)
{
    if (!name) {
        cli_debug_history("api: Invalid arg %s", __func__);
        return 0;
    }
    if (named_if_range_c* known = find_named_if_range(name))
        return known->set_if_range(ranges);

    auto* named = new (this, cli_mem_type_t::if_range) named_if_range_c(name, ranges);
    if (!named) {
        CLI_WARN_NO_MEMORY();
        return 0;
    }
    // The constructor cannot report a failed copy, so the name and the number of ranges are
    // compared before the entry is added.
    if (named->name == name && named->ranges.count() == ranges.count() && add(named))
        return 1;
    delete named;
    return 0;
}

int named_if_range_ptrs_c::del_named_if_range(const char* name)
{
    const named_if_range_c* named = find_named_if_range(name);
    if (!named)
        return 0;
    del(static_cast<uint32_t>(std::find(begin(), end(), named) - begin()));
    return 1;
}
