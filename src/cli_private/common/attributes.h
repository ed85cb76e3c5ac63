// The named bits of a command definition: its attributes and its tokens' flags. Those of its scope
// word are in platform/aaa/static_role.h.
#pragma once

#include <bit>
#include <cstdint>

/// The attribute that `mask` stands for in attribute word `word` (0 to 2).
constexpr std::uint8_t attribute_at(unsigned word, std::uint32_t mask)
{
    return static_cast<std::uint8_t>(word * 32 + static_cast<unsigned>(std::countr_zero(mask)));
}

/// What a definition says about its command. Those without a comment are named after the word of
/// the "attribute" directive that sets them. The positions are fixed: components see the words.
enum class attribute : std::uint8_t {
    xml_invisible = attribute_at(0, 0x1),
    xml_visible = attribute_at(0, 0x2),
    default_to_no = attribute_at(0, 0x4),  ///< option of "proceed-on-yes"
    chmode_dynamic = attribute_at(0, 0x8), ///< option "dynamic" of "chmode"
    yes_form_only = attribute_at(0, 0x10), ///< option of "proceed-on-yes"
    no_form_only = attribute_at(0, 0x20),  ///< option of "proceed-on-yes"
    store_default = attribute_at(0, 0x80),
    account = attribute_at(0, 0x100),
    dont_account = attribute_at(0, 0x200),
    session_aware = attribute_at(0, 0x400),
    rollback_explicit_remove = attribute_at(0, 0x800),
    show_func_run_always = attribute_at(0, 0x1000),
    is_alias = attribute_at(0, 0x2000),
    rollback_replay = attribute_at(0, 0x4000),
    pre_account = attribute_at(0, 0x8000),
    pp_aware = attribute_at(0, 0x10000),
    pp_redirect = attribute_at(0, 0x20000), ///< the "pp-redirect" directive
    aaa_auth_bypass = attribute_at(0, 0x100000),
    session_aware_dummy = attribute_at(0, 0x200000), ///< the word also sets session_aware
    snmp_get_next_unaware = attribute_at(0, 0x400000),
    tri_state = attribute_at(0, 0x800000),

    default_on = attribute_at(1, 0x1),
    can_clear = attribute_at(1, 0x2),
    dont_store = attribute_at(1, 0x4),
    can_no = attribute_at(1, 0x10), ///< the syntax has a "no" node; the word itself sets nothing
    cmd_verify = attribute_at(1, 0x20),
    cmd_file_verify = attribute_at(1, 0x40),
    interactive = attribute_at(1, 0x80),
    dont_sort = attribute_at(1, 0x100),
    transient = attribute_at(1, 0x200),
    always_add = attribute_at(1, 0x400),
    system = attribute_at(1, 0x800),
    enters_interface_mode = attribute_at(1, 0x1000), ///< derived from "chmode"
    has_password = attribute_at(1, 0x2000),          ///< the syntax has a password token
    reversible_password = attribute_at(1, 0x4000),   ///< ... that is "reversible"
    always_crypt = attribute_at(1, 0x8000),
    auto_switch = attribute_at(1, 0x10000),
    allow_duplicate = attribute_at(1, 0x20000),
    can_filter = attribute_at(1, 0x40000), ///< also set by the keywords "show" and "ishow"
    store_multiline = attribute_at(1, 0x80000),
    send_expunged = attribute_at(1, 0x100000),
    additive_once = attribute_at(1, 0x200000), ///< an additive label's token may occur only once
    password_key = attribute_at(1, 0x400000),  ///< a key label names a password token
    needs_children = attribute_at(1, 0x800000),
    many_keys = attribute_at(1, 0x1000000), ///< more than five keys in an unsorted list
    dont_fork = attribute_at(1, 0x2000000),
    dont_restore_term = attribute_at(1, 0x4000000),
    dont_paginate = attribute_at(1, 0x8000000),
    bootstrap_cmd = attribute_at(1, 0x10000000),
    active_card_only = attribute_at(1, 0x20000000),
    use_global_slot = attribute_at(1, 0x40000000),
    ha_sync = attribute_at(1, 0x80000000),

    rollback_replace = attribute_at(2, 0x1),
    rollback_order_sensitive = attribute_at(2, 0x2),
    rollback_add_replace_remove = attribute_at(2, 0x4),
    rollback_wyn_commit = attribute_at(2, 0x8),
    rollback_wyn_distribute = attribute_at(2, 0x10),
    rollback_ignore = attribute_at(2, 0x20),
    rollback_fragmented_cmd = attribute_at(2, 0x40),
    send_to_global_kvu = attribute_at(2, 0x80),
    warn_during_issu = attribute_at(2, 0x100),
    sync_feature = attribute_at(2, 0x200),         ///< the "sync-feature" directive
    config_profile_aware = attribute_at(2, 0x400), ///< the "config-profile-aware" directive
    config_profile_only = attribute_at(2, 0x800),  ///< ... with "only"
    notify_on_abort = attribute_at(2, 0x1000),
};

/// The attributes of one command.
struct attribute_set_t {
    std::uint32_t words[3] = {}; ///< for messages and dumps; code tests the named bits

    constexpr bool has(attribute which) const { return (words[word(which)] & mask(which)) != 0; }
    constexpr void set(attribute which, bool on = true)
    {
        if (on)
            words[word(which)] |= mask(which);
        else
            words[word(which)] &= ~mask(which);
    }
    constexpr void clear(attribute which) { set(which, false); }

    static constexpr unsigned word(attribute which) { return static_cast<unsigned>(which) / 32; }
    static constexpr std::uint32_t mask(attribute which)
    {
        return std::uint32_t{1} << static_cast<unsigned>(which) % 32;
    }

    friend bool operator==(const attribute_set_t&, const attribute_set_t&) = default;
};

/// Bits of a token's flag word (token_data_c::flags), which its TLVs carry too.
namespace token_flag {
inline constexpr std::uint32_t cond_must_exist = 0x200000; ///< interface: existence is conditional
inline constexpr std::uint32_t allow_reserved = 0x800000;  ///< reserved VLAN ids are accepted
inline constexpr std::uint32_t terminal = 0x1000000;       ///< the node can end a command
inline constexpr std::uint32_t multi_context = 0x4000000;  ///< matches only with device contexts
inline constexpr std::uint32_t obfuscate_log = 0x8000000;
inline constexpr std::uint32_t no_terminal = 0x10000000; ///< a negated command's help ends here
inline constexpr std::uint32_t keep_tid = 0x20000000;    ///< stamping leaves the given token id
inline constexpr std::uint32_t dont_sort = 0x40000000;   ///< a multi-range keeps the typed order
} // namespace token_flag
