// What a definition says about one token: the records that parse nodes carry.
//
// Records live in the memory of their parse tree, so they have no virtual operations: one is
// destroyed by the handler of its token type (clip_token_data_release) when its last holder lets
// go.
#pragma once

#include <cstdint>
#include <limits>

#include "cli_private/common/attributes.h"
#include "cli_private/common/token_type.h"
#include "platform/memory/malloc.h"
#include "platform/values/string.h"
#include "quon/cli_array.h"

class pnode_c;

/// Values of token_data_c::subtype: which directive of a shared token type made the record.
namespace token_subtype {
inline constexpr int none = 0;
inline constexpr int vlan = 1; ///< of the integer types
inline constexpr int vrf = 1;  ///< of a string
inline constexpr int vsan = 2;
inline constexpr int bool_enabled = 1; ///< of an enumeration: enabled, disabled
inline constexpr int bool_inservice = 2;
inline constexpr int bool_true = 3;
} // namespace token_subtype

/// A maximum length that the definition did not give.
inline constexpr int no_length_limit = -1;

class token_data_c : public malloc_c {
public:
    bool has_flag(std::uint32_t flag) const { return (flags & flag) != 0; }

    std::uint32_t use_count = 0; ///< bound nodes and reference_count_lock_c guards
    bool has_default = false;
    bool hidden = false;
    std::uint8_t count = 0;             ///< how often it may occur in a command; 0 for any number
    std::uint32_t scope = 0;            ///< static_role bits of the commands that use the node
    std::uint8_t privilege = 0;         ///< the level needed to see or match it
    std::uint8_t defined_privilege = 0; ///< the level that the definition gave
    bool is_component_tag = false;      ///< its value names the component's instance
    string_c help;
    string_c default_value;
    string_c xml_name;
    pnode_c* node = nullptr; ///< the last node it was bound to, while that node lives
    bool sort_help = true;
    std::uint32_t tid = 0;   ///< the token id (token_id.h)
    int tid_counter = 0;     ///< g_tid_counter when the id was stamped
    std::uint32_t cid = 0;   ///< the component id; of a command, its component's feature id
    std::uint32_t flags = 0; ///< token_flag bits
    int subtype = token_subtype::none;
};

/// Keeps a record alive for a scope.
class reference_count_lock_c {
public:
    reference_count_lock_c(token_type_t type, token_data_c& data);
    ~reference_count_lock_c();
    reference_count_lock_c(const reference_count_lock_c&) = delete;
    reference_count_lock_c& operator=(const reference_count_lock_c&) = delete;

private:
    token_data_c* m_data;
    token_type_t m_type;
};

// Words

class keyword_token_data_c : public token_data_c {
public:
    static constexpr int no_tiebreaker = 9999;

    explicit keyword_token_data_c(const char* text = nullptr) : keyword(text) {}

    string_c keyword; ///< the word to type. It, `alias` and `xml_name` are final once merged.
    string_c alias;
    string_c replacement;           ///< the text that the TLV carries
    int tiebreaker = no_tiebreaker; ///< an abbreviation this long beats other keywords
    bool allow_shell = false;
    bool must_match_completely = false;
    string_c dynamic_function;
};

class enum_item_c : public malloc_c {
public:
    enum_item_c(const char* item_label, int item_value, const char* item_help, bool is_hidden)
        : value(item_value), label(item_label), help(item_help), hidden(is_hidden)
    {
    }

    int value;
    string_c label;
    string_c help;
    bool hidden;
};

using enum_item_ptrs_c = array<enum_item_c*, 1>;

/// Of enumerations and bit-flag expressions.
class enum_token_data_c : public token_data_c {
public:
    /// Appends an item. False when the label is there already, or when memory runs out.
    bool add_enum(const char* label, int value, const char* item_help, bool is_hidden = false);

    enum_item_ptrs_c items;
    bool allow_value = false;
    string_c dynamic_function;
    bool must_match_completely = false;
};

/// Bits of string_token_data_c::string_flags.
namespace string_flag {
inline constexpr std::uint32_t quoted = 0x1;      ///< with quote_check: must be quoted
inline constexpr std::uint32_t quote_check = 0x2; ///< quoting must be as `quoted` says
inline constexpr std::uint32_t dynamic = 0x4;
inline constexpr std::uint32_t allow_reserved = 0x8;
inline constexpr std::uint32_t alias_map = 0x10;
inline constexpr std::uint32_t grep_exp = 0x20;
inline constexpr std::uint32_t per_process = 0x40;
inline constexpr std::uint32_t must_exist = 0x80;
inline constexpr std::uint32_t can_miss = 0x100;
inline constexpr std::uint32_t snmp_implied = 0x200;
inline constexpr std::uint32_t secure = 0x400;
} // namespace string_flag

class string_token_data_c : public token_data_c {
public:
    bool has(std::uint32_t flag) const { return (string_flags & flag) != 0; }
    void set(std::uint32_t flag, bool on)
    {
        string_flags = on ? string_flags | flag : string_flags & ~flag;
    }

    /// Demands quotes, or forbids them.
    void set_quoted(bool on)
    {
        set_quote_check(true);
        set(string_flag::quoted, on);
    }
    void set_quote_check(bool on) { set(string_flag::quote_check, on); }
    void set_dynamic(bool on) { set(string_flag::dynamic, on); }
    void set_allow_reserved(bool on) { set(string_flag::allow_reserved, on); }
    void set_alias_map(bool on) { set(string_flag::alias_map, on); }
    void set_grep_exp(bool on) { set(string_flag::grep_exp, on); }
    void set_per_process(bool on) { set(string_flag::per_process, on); }
    void set_must_exist(bool on) { set(string_flag::must_exist, on); }
    void set_can_miss(bool on) { set(string_flag::can_miss, on); }
    void set_snmp_implied(bool on) { set(string_flag::snmp_implied, on); }

    string_c pattern;
    string_c anti_pattern;
    string_c separator_pattern;
    string_c dynamic_source; ///< the run-time token's name; empty for the node's own
    int max_length = no_length_limit;
    std::uint32_t string_flags = string_flag::quote_check;
};

class remainder_token_data_c : public token_data_c {
public:
    string_c pattern;
    string_c anti_pattern;
    int max_length = no_length_limit;
};

/// Bits of password_token_data_c::options.
namespace password_option {
inline constexpr std::uint16_t reversible = 0x1;
inline constexpr std::uint16_t space_delim = 0x2;
} // namespace password_option

class password_token_data_c : public token_data_c {
public:
    std::uint16_t options = 0;
    int max_length = 32;
};

/// Of "bootvar", "lc-partner" and their kin, whose values the shell service layer lists.
class dynamic_str_token_data_c : public token_data_c {
public:
    int source = 0; ///< the negative number of that list
};

class userdef_token_data_c : public token_data_c {
public:
    string_c function;
    string_c library;
    bool weak_string = false;
    int max_length = 0;
    string_c xsd_name;
    string_c xsd_pattern;
};

// Numbers

/// A number with bounds, which apply only while `range_valid` is set.
template <typename number_t>
class bounded_token_data_c : public token_data_c {
public:
    /// Reversed bounds lift the range and leave the old bounds in place.
    void set_range(number_t low, number_t high)
    {
        range_valid = low <= high;
        if (range_valid) {
            minimum = low;
            maximum = high;
        }
    }

    number_t minimum = 1;
    number_t maximum = 0;
    bool range_valid = false;
    bool dynamic = false; ///< a run-time range replaces the bounds
};

/// Of the integer, VLAN, VSAN and FCID types, and their ranges.
class integer_token_data_c : public bounded_token_data_c<std::int32_t> {
public:
    integer_token_data_c() { set_range(0, std::numeric_limits<std::int32_t>::max()); }

    bool reverse_range_help = false;
    string_c dynamic_function;
};

/// Of the unsigned and hexadecimal types, and their ranges.
class uinteger_token_data_c : public bounded_token_data_c<std::uint32_t> {
public:
    bool pconfig_help = false;
    bool optional_prefix = false; ///< a hexadecimal range may leave out the "0x"
};

class longlong_token_data_c : public bounded_token_data_c<std::int64_t> {};

class float_token_data_c : public token_data_c {
public:
    std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    int decimals = 2;
};

/// Of "bitmap" (bits), "binary" and "integer-list" (octets).
class size_token_data_c : public token_data_c {
public:
    int size = 0;
};

class asn_token_data_c : public token_data_c {};

class cmd_token_data_c : public token_data_c {
public:
    bool local = false;
};

// Times

/// Of "date" and "time": the fields that are wanted.
class date_token_data_c : public token_data_c {
public:
    bool year = false;
    bool month = false;
    bool day = false;
    bool hour = false;
    bool minute = false;
    bool second = false;
};

class ldate_token_data_c : public date_token_data_c {
public:
    bool millisecond = false;
    bool microsecond = false;
};

class duration_token_data_c : public token_data_c {
public:
    bool microseconds = false;
    bool xsd_duration = false;
};

// Addresses and identifiers

/// Bits of ipaddr_token_data_c::allowed, named after the directives' options.
namespace address_option {
inline constexpr std::uint32_t hostname = 0x1;
inline constexpr std::uint32_t unicast = 0x2;
inline constexpr std::uint32_t broadcast = 0x4;
inline constexpr std::uint32_t multicast = 0x8;
inline constexpr std::uint32_t loopback = 0x10;
inline constexpr std::uint32_t experimental = 0x20;
inline constexpr std::uint32_t martian = broadcast | multicast | loopback | experimental;
inline constexpr std::uint32_t user_hostname = 0x40;
inline constexpr std::uint32_t contiguous_netmask = 0x80;
inline constexpr std::uint32_t contiguous_hostmask = 0x100;
inline constexpr std::uint32_t netaddr = 0x200;
inline constexpr std::uint32_t multicast_rsvd = 0x400;
} // namespace address_option

/// Of IPv4 and IPv6 addresses and prefixes.
class ipaddr_token_data_c : public token_data_c {
public:
    bool allows(std::uint32_t option) const { return (allowed & option) != 0; }

    std::uint32_t allowed = 0;
    string_c anti_pattern;
    bool allow_uinteger = false;
};

class nameorip_token_data_c : public ipaddr_token_data_c {
public:
    bool allow_ipv6 = false;
};

class ipmaskorlen_token_data_c : public token_data_c {};

class community_token_data_c : public token_data_c {
public:
    bool as_allow_wild = false;
    bool value_allow_wild = false;
    std::uint32_t as_min = 0;
    std::uint32_t as_max = 0;
    std::uint32_t value_min = 0;
    std::uint32_t value_max = 0;
    bool allow_asn4 = false;
    bool allow_ipv4 = false;
    bool disallow_uint = false;
};

class lid_token_data_c : public token_data_c {
public:
    bool allow_wild = false;
};

class interface_token_data_c : public token_data_c {
public:
    static constexpr int any_media = 255;

    int media_type = any_media;
    std::uint32_t interface_types = 0; ///< broadcast, NBMA, point-to-point; 0 for any
    bool must_exist = false;
    std::uint64_t media_mask = 0x4fffffff'fcfef77f; ///< media number n is bit n - 1
};

// Files

class uri_token_data_c : public token_data_c {
public:
    std::uint32_t allowed_schemes = 0;
};

/// Bits of filename_token_data_c::directories.
namespace file_directory {
inline constexpr std::uint8_t sw = 0x1;
inline constexpr std::uint8_t config = 0x2;
inline constexpr std::uint8_t log = 0x4;
inline constexpr std::uint8_t userdata = 0x8;
inline constexpr std::uint8_t all = 0xff;
} // namespace file_directory

class filename_token_data_c : public token_data_c {
public:
    string_c list_filter;
    string_c input_filter;
    bool must_exist = false;
    std::uint8_t directories = file_directory::all;
};
