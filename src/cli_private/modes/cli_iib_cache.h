// Interface information blocks: what the choice of an interface's configuration mode depends on.
#pragma once

#include "platform/interfaces/patricia.h"
#include "quon/cli_array.h"

#include <cstdint>

class tlv_ptrs_c;

/// An interface's index as a key of the cache; 0 is no key.
using iib_key_t = uint64_t;

namespace iib_layer {
enum : uint8_t { routed = 1, switched = 2, aggregated = 3 };
}
namespace iib_cast {
enum : uint8_t { other = 0, unset = 1, point_to_point = 2, broadcast = 8 };
}
namespace iib_encap {
enum : uint16_t { gre = 6, mpls = 7, six_to_four = 9, none = 0xFFFF };
}

struct iib_rec_c : malloc_c {
    iib_rec_c() = default;
    iib_rec_c(uint32_t block_ordinal, const char* name);
    iib_rec_c(const iib_rec_c&) = default;
    /// Copies everything but the name.
    iib_rec_c& operator=(const iib_rec_c& other);

    /// Fills the block from an interface's name; 0, with nothing changed, when the name has no key.
    int init(const char* name);

    // Each takes in what a command says, and gives 0 when the command is not of its kind.
    int set_type(const tlv_ptrs_c& args);
    int set_layer_mode(const tlv_ptrs_c& args);
    int set_encap_type(const tlv_ptrs_c& args);
    int set_super_mode(const tlv_ptrs_c& args);
    /// All four; gives 1.
    int set(const tlv_ptrs_c& args);

    char if_name[64] = "";
    uint32_t ordinal = 0; ///< a label for display, not unique; 0 outside a cache
    iib_key_t key = 0;
    uint32_t ifindex = 0;
    uint32_t ifindex_copy = 0;
    uint64_t if_type_mask = 0;
    uint16_t encap = iib_encap::gre;
    uint8_t layer_mode = iib_layer::routed;
    uint8_t member = 0;
    uint8_t cast_type = iib_cast::unset;
    uint32_t is_sub = 0;
};

/// 0 for a name that does not resolve, and for a range or list.
iib_key_t iib_key_from_ifname(const char* name);
/// The key of the interface that a command names; 0 when it names none.
iib_key_t iib_key_from_payload(const tlv_ptrs_c& args);

/// Prints the block of a tree node on standard output; gives 0.
int iib_cache_show(pttype_* node, void* argument);

/// One block for each interface. It can live in a segment, where other processes may look blocks up
/// without a lock: the memory of a block is never freed while the cache exists.
class iib_cache_c : public malloc_c {
public:
    static constexpr uint32_t max_ordinal = 65535;

    /// `where` is the memory that the cache itself lies in.
    explicit iib_cache_c(placement where = placement::heap) { init(where); }
    ~iib_cache_c();
    iib_cache_c(const iib_cache_c&) = delete;
    iib_cache_c& operator=(const iib_cache_c&) = delete;

    /// Empties the cache; 0 when its tree cannot be made.
    unsigned init(placement where);

    /// 0 when all are handed out.
    unsigned assign_ordinal();
    /// 0 when none is handed out.
    unsigned release_ordinal(uint32_t ordinal);

    /// Enters a block that stays the caller's. Gives its ordinal, or 0 on failure.
    unsigned add_iib(iib_rec_c& block);
    unsigned delete_iib(iib_rec_c* block);

    iib_rec_c* get_iib(iib_key_t key) const;
    iib_rec_c* get_iib(const char* name) const;

    /// The block of the interface that the command names, made if need be; else that of `key`.
    iib_rec_c* create_iib(iib_key_t key, const tlv_ptrs_c& args);
    /// A new block; null when the name has no key or has a block already.
    iib_rec_c* create_iib(const char* name);

    /// Removes the block of the interface that the command names; 0 when there is none.
    unsigned destroy_iib(const tlv_ptrs_c& args);

    /// Applies a command to the block of the interface it names, or else to that of `key` or
    /// `name`, and gives the block's key. Gives 0 when there is no such block, and for a command
    /// that removes its interface, whose block then goes.
    iib_key_t update_iib(iib_key_t key, const tlv_ptrs_c& args);
    iib_key_t update_iib(const char* name, const tlv_ptrs_c& args);

    void show() const;

private:
    iib_rec_c* unused_block();

    uint32_t m_ordinal_count = 0;
    pt_attr_t* m_tree_attr = nullptr;
    pttype_* m_tree_root = nullptr;
    array<iib_rec_c*, ARRAY_DELETES> m_blocks; ///< all that the cache has allocated
    array<iib_rec_c*, ARRAY_BORROWS> m_unused; ///< those of them that are out of the tree
};
