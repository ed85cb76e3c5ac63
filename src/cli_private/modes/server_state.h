#pragma once

#include "cli_private/grammar/cli_alias_map.h"
#include "cli_private/modes/cli_comp_tag.h"
#include "cli_private/modes/cli_iib_cache.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "cli_private/modes/feature.h"
#include "cli_private/modes/inherit_modes.h"
#include "cli_private/tokens/ranges/cli_if_range.h"
#include "cli_private/tokens/runtime/cli_dynamic_keywords.h"
#include "cli_private/tokens/runtime/cli_dynamic_range.h"
#include "cli_private/tokens/runtime/cli_dynamic_token.h"
#include "platform/system/wrq.h"

/// A session refuses a server state of another layout.
constexpr uint32_t CLIS_LAYOUT_VERSION = 6;

extern "C" {
/// Makes every lock operation of this process on the server state do nothing.
extern bool g_rwsem_lock_bypass;
/// Sets it: for a process forked from a session.
void clis_set_forked_clic();
}

/// What the CLI server shares with every session. It lies at the fixed place of a segment; the
/// server writes it under the write side of the lock, and sessions map it read-only.
class clis_c : public malloc_c {
public:
    enum lock_side_t : unsigned { read_side = 0, write_side = 1 };

    clis_c();

    /// Builds a server state in the segment that this process created last, at its fixed place.
    /// Null without a segment or memory.
    static clis_c* create();

    // Every process has its own handle on the lock. The results are 1 on success; while
    // `locks_disabled` is set, nothing is done and all succeed.
    int create_lock(unsigned shared, wrq_lock_t** lock) const;
    int destroy_lock(wrq_lock_t* lock) const;
    int acquire_lock(unsigned write, wrq_lock_t* lock) const;
    int release_lock(unsigned write, wrq_lock_t* lock) const;

    mode_tree_c* get_mode_tree() { return &mode_tree; }
    comp_tag_ptrs_c* get_comp_tags() { return &comp_tags; }
    mode_c* get_mode(const char* path, unsigned no_create)
    {
        return mode_tree.get_mode(path, no_create);
    }
    command_token_data_c* get_command(parse_context_c& context, const char* path, const char* line)
    {
        return mode_tree.get_command(context, path, line);
    }

    int is_config_dirty() const { return config_dirty || config_dirty_2; }
    /// Marking the configuration dirty also makes this moment its last change.
    void set_dirty(unsigned dirty);
    /// The time of the last change, ending in a newline.
    const char* get_last_change() const { return last_change.c_str(); }
    /// Takes the time from a line of the form "LABEL: TIME".
    void set_last_change(const char* text);

    unsigned get_dns_lookup() const { return dns_lookup; }
    void set_dns_lookup(unsigned on) { dns_lookup = on; }

    /// A feature "ospf.2" is present as "ospf" and as "ospf.2".
    unsigned feature_present(const char* name) const;

    /// Opens the store `runtime_store_name`, binds the features, component tags and run-time
    /// tokens, ranges and keywords to it and restores them; with `discard_persisted` it starts
    /// empty. Call it once, after setting the lists' sort procedures. 0 when the store won't open,
    /// with errno saying why.
    int initialise_rvd();

    uint32_t version = CLIS_LAYOUT_VERSION; ///< the first word, in every layout
    comp_tag_ptrs_c comp_tags;
    feature_ptrs_c features;
    mode_tree_c mode_tree;
    uint32_t config_dirty = 0;
    uint32_t config_dirty_2 = 0; ///< for changes that the server learns of in other ways
    uint32_t dns_lookup = 1;
    string_c last_change;
    uint32_t parse_tree_ready = 0; ///< set once the definitions are loaded and the server listens
    uint32_t encrypt_passwords = 1;
    uint32_t locks_disabled = 0;
    inherit_modes_c inherit_modes;
    iib_cache_c iib_cache;
    named_if_range_ptrs_c named_if_ranges;
    dynamic_token_ptrs_c dynamic_tokens;
    dynamic_range_ptrs_c dynamic_ranges;
    dynamic_keyword_ptrs_c dynamic_keywords;
    alias_map_ptrs_c alias_maps;
    alias_map_ptrs_c abbreviation_aliases;
    alias_map_ptrs_c line_aliases;
    string_c runtime_store_name;
    string_c lsdb_name; ///< of the local shared database
    rvd2_handle_t runtime_store = RVD2_NO_HANDLE;
    uint32_t sup_state = 1; ///< the supervisor's role: 1 active, 2 standby
    uint32_t discard_persisted = 0;
    uint32_t initialised = 0; ///< `initialise_rvd` has succeeded
};
