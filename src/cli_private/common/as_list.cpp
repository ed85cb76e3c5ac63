/*
 * Builds new lists of numbered entries, either the union of two or one less the other. Both
 * operations collect the survivors in a vector and then copy them into a single heap block laid
 * out as a count followed by the entries. Entries are matched by number alone, and their order is
 * kept.
 */
#include "cli_private/common/as_list.h"

#include "platform/memory/malloc.h"

#include <algorithm>
#include <vector>

namespace {

using entries_t = std::span<const cli_asn_entry_t>;

bool contains(entries_t entries, const cli_asn_entry_t& entry)
{
    return std::ranges::find(entries, entry.number, &cli_asn_entry_t::number) != entries.end();
}

cli_asn_list_t* make_list(entries_t entries)
{
    // One allocation holds header and entries, so a single free releases both; three entries take
    // 4 + 3 * 8 = 28 bytes.
    auto* list = static_cast<cli_asn_list_t*>(cli_malloc(
        placement::heap, sizeof(cli_asn_list_t) + entries.size_bytes(), cli_mem_type_t::as_list));
    if (list) {
        list->count = entries.size();
        std::ranges::copy(entries, reinterpret_cast<cli_asn_entry_t*>(list + 1));
    }
    return list;
}

} // namespace

cli_asn_list_t* cli_merge_aslists(const cli_asn_list_t* a, const cli_asn_list_t* b)
{
    if (!a || !b)
        return nullptr;
    std::vector<cli_asn_entry_t> merged(a->entries().begin(), a->entries().end());
    // The search covers what was already added, so repeats within `b` collapse too, while those
    // within `a` stay: 1,2,2 with 2,3,3 gives 1,2,2,3. On a shared number, the `extra` of `a`
    // wins.
    for (const cli_asn_entry_t& entry : b->entries())
        if (!contains(merged, entry))
            merged.push_back(entry);
    return make_list(merged);
}

cli_asn_list_t* cli_prune_aslist(cli_asn_list_t* a, const cli_asn_list_t* b)
{
    if (!a || !b)
        return a;
    std::vector<cli_asn_entry_t> kept;
    for (const cli_asn_entry_t& entry : a->entries())
        if (!contains(b->entries(), entry))
            kept.push_back(entry);
    return make_list(kept);
}
