// The values of address and identifier arguments, as components find them in a TLV.
//
// Addresses and system ids are byte sequences, most significant first. Counts, lengths and other
// numbers are in the machine's order. Unused bytes are zero, so equal values have equal bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The value of `ipaddr`.
struct ipv4_address_t {
    uint8_t bytes[4]{};

    /// 10.0.0.1 is 0x0a000001.
    constexpr uint32_t number() const
    {
        return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
               bytes[3];
    }
    static constexpr ipv4_address_t from_number(uint32_t number)
    {
        return {
            {uint8_t(number >> 24), uint8_t(number >> 16), uint8_t(number >> 8), uint8_t(number)}};
    }
};

/// The value of `fcid`, which is laid out like an IPv4 address. Its first byte is mostly zero.
using fcid_value_t = ipv4_address_t;

/// The value of `ipprefix` and `ipmaskorlen`.
struct ipv4_prefix_t {
    ipv4_address_t address;
    uint32_t length = 0;
};

/// The network mask of a prefix length from 0 to 32.
constexpr uint32_t ipv4_netmask(uint32_t length)
{
    return length == 0 ? 0 : ~uint32_t{0} << (32 - length);
}

/// The value of `ipv6addr`.
struct ipv6_address_t {
    uint8_t bytes[16]{};
};

/// The value of `ipv6prefix`.
struct ipv6_prefix_t {
    ipv6_address_t address;
    uint8_t length = 0;
};

/// The value of `nameorip` and `ipv46name`.
struct host_value_t {
    static constexpr uint32_t kind_name = 8;          ///< `data` is the name
    static constexpr uint32_t kind_ipv4 = 0x40000002; ///< `data` starts with the address bytes
    static constexpr uint32_t kind_ipv6 = 0x40000004; ///< `data` is the address as typed
    static constexpr size_t max_text = 253;

    uint32_t kind = 0;
    char data[256]{};
};

/// The value of `ethernet`.
struct mac_address_t {
    uint8_t bytes[6]{};
};

/// The value of `wwn` and `lun`.
struct storage_id_value_t {
    uint8_t bytes[8]{};
};

/// The value of `sid`, `nid`, `lid` and `net`.
struct system_id_value_t {
    static constexpr uint32_t system_id_kind = 37;
    static constexpr size_t max_name = 40;
    static constexpr size_t id_size = 6;

    uint32_t kind = system_id_kind;
    char name[max_name + 1]{}; ///< set when the system was given by name; the id is then zero
    /// The system id, then the pseudonode byte (`nid`) or the two link bytes (`lid`); for `net`
    /// the whole entity title.
    uint8_t bytes[23]{};
    uint32_t count = 0; ///< `lid`: the bytes before the first wildcard; `net`: all bytes; else 0
};

/// The value of `community`.
struct community_value_t {
    static constexpr uint32_t plain = 0x1;
    static constexpr uint32_t wildcard = 0x2;
    static constexpr uint32_t dotted = 0x4;         ///< a four-byte AS number written H.L
    static constexpr uint32_t ipv4 = 0x8;           ///< an AS number written as an address
    static constexpr uint32_t colon_follows = 0x10; ///< only while the AS part is being typed

    uint32_t as_kind = 0;
    uint32_t as_number = 0;
    uint32_t value_kind = 0; ///< `plain` or `wildcard`
    uint32_t value = 0;
};

static_assert(sizeof(ipv4_prefix_t) == 8 && sizeof(ipv6_prefix_t) == 17);
static_assert(sizeof(host_value_t) == 260 && sizeof(community_value_t) == 16);
static_assert(sizeof(system_id_value_t) == 72 && offsetof(system_id_value_t, bytes) == 45 &&
              offsetof(system_id_value_t, count) == 68);

/// Appends the address in dotted decimal.
void append_ipv4_text(std::string& out, const ipv4_address_t& address);

/// Appends the address with its longest run of zero groups shortened. The zero address is "0::".
void append_ipv6_text(std::string& out, const ipv6_address_t& address);
