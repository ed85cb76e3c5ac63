#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// Entries with the same number are the same entry; `extra` travels with it.
struct cli_asn_entry_t {
    uint32_t number;
    uint32_t extra;
};

/// A count, followed in memory by that many entries.
struct cli_asn_list_t {
    uint32_t count;

    std::span<const cli_asn_entry_t> entries() const
    {
        return {reinterpret_cast<const cli_asn_entry_t*>(this + 1), count};
    }
    size_t size() const { return sizeof *this + entries().size_bytes(); }
};
static_assert(sizeof(cli_asn_list_t) == 4 && sizeof(cli_asn_entry_t) == 8);

// New lists are released with `cli_free`; null means that memory ran out.

/// The entries of `a`, then those of `b` that are not among them yet. Null when either is null.
cli_asn_list_t* cli_merge_aslists(const cli_asn_list_t* a, const cli_asn_list_t* b);
/// The entries of `a` that are not in `b`; `a` itself when either is null.
cli_asn_list_t* cli_prune_aslist(cli_asn_list_t* a, const cli_asn_list_t* b);
