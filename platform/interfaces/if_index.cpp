/*
 * Turns interface names and their parts into 32-bit indexes and back, all driven by one
 * compile-time table of blocks. Text goes through take_name, which fills an if_id_t and hands it
 * to if_index_encode; an index goes through block_of, on which decoding, types, names and range
 * arithmetic rest. Encoding and decoding read the same bounds, so a changed base or bound alters
 * both directions at once, and with them the numbers that existing names get. The table is
 * constant and no other state is shared; the one outside input is the environment variable behind
 * the device context.
 */
#include "platform/interfaces/if_index.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// An inclusive range of numbers. The default, 1 to 0, is the empty range: its span is 0 + 1 - 1 =
// 0 and it holds no value, which is how a block marks a number it does not have.
struct bounds_t {
    uint32_t low = 1;
    uint32_t high = 0;

    constexpr uint32_t span() const { return high + 1 - low; }
    constexpr bool holds(uint32_t value) const { return low <= value && value <= high; }
};

constexpr unsigned physical = 1;
// A block with this trait holds sub-interfaces alone; the interfaces that carry them lie in a
// block without it.
constexpr unsigned with_sub = 2;
// The device context becomes the highest digit, so each context has its own stretch of the block.
constexpr unsigned per_context = 4;
// Starts at 1 because a sub of 0 means that the name has no dot.
constexpr bounds_t sub_bounds{1, 4094};
constexpr bounds_t context_bounds{0, 255};

// A block of indexes for one form of name. Within it the context, the numbers and the
// sub-interface are the digits of one mixed-radix number, the last one typed being the lowest.
struct block_t {
    std::string_view keyword;
    uint64_t mask;
    uint8_t type;
    uint32_t base;
    // Filled from the front; count() finds the last slot in use by its non-zero span.
    bounds_t numbers[3];
    unsigned traits = 0;

    constexpr bool has(unsigned trait) const { return (traits & trait) != 0; }
    constexpr unsigned count() const
    {
        return numbers[2].span() != 0 ? 3 : numbers[1].span() != 0 ? 2 : 1;
    }
    // How many indexes pass before any digit but the lowest changes: 128 for ethernet1/1, 4094 for
    // ethernet1/1.1.
    constexpr uint32_t run_length() const
    {
        return (has(with_sub) ? sub_bounds : numbers[count() - 1]).span();
    }
    // Worked out in 64 bits, so that adding it to a base cannot wrap before blocks_are_disjoint
    // has compared the sum.
    constexpr uint64_t size() const
    {
        uint64_t total = has(per_context) ? context_bounds.span() : 1;
        for (unsigned i = 0; i < count(); ++i)
            total *= numbers[i].span();
        return has(with_sub) ? total * sub_bounds.span() : total;
    }
};

// Overlay blocks have 65536 indexes, fewer than the 1 << 20 between their bases, so the port type
// can be read straight back from these bits.
constexpr unsigned overlay_port_shift = 20;
constexpr uint32_t overlay_base(uint32_t port_type)
{
    return 0x22000000 | port_type << overlay_port_shift;
}

// The common types come first: look-ups end early, and they win an abbreviation.
// clang-format off
constexpr block_t blocks[] = {
    {"ethernet", if_mask::ethernet, if_type::ethernet, 0x1A000000, {{1, 253}, {1, 128}}, physical},
    {"ethernet", if_mask::ethernet, if_type::ethernet, 0x1A100000, {{1, 253}, {1, 128}, {1, 64}}, physical},
    {"ethernet", if_mask::ethernet, if_type::ethernet, 0x80000000, {{1, 253}, {1, 128}}, with_sub},
    {"ethernet", if_mask::ethernet, if_type::ethernet, 0xA0000000, {{1, 253}, {1, 16}, {1, 64}}, with_sub},
    {"port-channel", if_mask::ethernet_port_channel, if_type::ethernet_port_channel, 0x16000000, {{1, 4096}}},
    {"port-channel", if_mask::ethernet_port_channel, if_type::ethernet_port_channel, 0x17000000, {{1, 4096}}, with_sub},
    {"vlan", if_mask::vlan, if_type::vlan, 0x09000000, {{1, 4094}}, per_context},
    {"loopback", if_mask::loopback, if_type::loopback, 0xFE000000, {{0, 32768}}},
    {"mgmt", if_mask::mgmt, if_type::mgmt, 0x05000000, {{0, 15}}, physical},
    {"tunnel", if_mask::tunnel, if_type::tunnel, 0x18000000, {{0, 65535}}, per_context},
    {"null", if_mask::null, if_type::null, 0x07000000, {{0, 0}}},
    {"nve", if_mask::nve, if_type::nve, 0x49000000, {{1, 255}}},
    {"bdi", if_mask::bdi, if_type::bdi, 0x37000000, {{1, 4094}}},
    {"fc", if_mask::fc, if_type::fc, 0x01000000, {{1, 255}, {1, 255}}, physical},
    {"bay", if_mask::bay, if_type::fc, 0x01100000, {{0, 1023}}, physical},
    {"ext", if_mask::ext, if_type::fc, 0x01200000, {{0, 1023}}, physical},
    {"gigabitethernet", if_mask::gigabitethernet, if_type::gigabitethernet, 0x02000000, {{1, 64}, {1, 48}}, physical},
    {"gigabitethernet", if_mask::gigabitethernet, if_type::gigabitethernet, 0x02100000, {{1, 64}, {1, 48}}, with_sub},
    {"san-port-channel", if_mask::san_port_channel, if_type::san_port_channel, 0x04000000, {{1, 4096}}},
    {"san-port-channel", if_mask::san_port_channel, if_type::san_port_channel, 0x04010000, {{1, 240}}, with_sub},
    {"ipc", if_mask::ipc, if_type::san_port_channel, 0x03100000, {{1, 128}, {0, 15}, {0, 4095}}},
    {"ipc", if_mask::ipc, if_type::san_port_channel, 0x04100000, {{129, 256}, {0, 15}, {0, 4095}}},
    {"sup-fc", if_mask::sup_fc, if_type::sup_fc, 0x06000000, {{0, 0}}},
    {"sup-eth", if_mask::sup_eth, if_type::sup_eth, 0x15000000, {{0, 255}}},
    {"cpp", if_mask::cpp, if_type::vsan, 0x08000000, {{1, 64}, {1, 1}, {1, 4094}}},
    {"vsan", if_mask::vsan, if_type::vsan, 0x08F80000, {{1, 4094}}},
    {"fcip", if_mask::fcip, if_type::fcip, 0x0A000000, {{1, 255}}},
    {"iscsi", if_mask::iscsi, if_type::iscsi, 0x0B000000, {{1, 64}, {1, 64}}, physical},
    {"fa", if_mask::fa, if_type::fa, 0x0D000000, {{1, 64}, {1, 16}}, physical},
    {"fv", if_mask::fv, if_type::fv, 0x0E000000, {{1, 64}, {1, 8}, {1, 16383}}},
    {"fc-tunnel", if_mask::fc_tunnel, if_type::fc_tunnel, 0x0F000000, {{1, 255}}},
    {"vfc", if_mask::vfc, if_type::vfc, 0x1E000000, {{1, 8192}}},
    {"vfc", if_mask::vfc, if_type::vfc, 0x1E100000, {{1, 255}, {1, 255}}},
    {"vfc", if_mask::vfc, if_type::vfc, 0x1D000000, {{1, 255}, {1, 255}, {1, 255}}},
    {"remote-ethernet", if_mask::remote_ethernet, if_type::remote_ethernet, 0x1F000000, {{1, 253}, {1, 128}, {1, 64}}, physical},
    {"overlay", if_mask::overlay, if_type::overlay, overlay_base(overlay_port::overlay), {{0, 65535}}},
    {"tunnel-te", if_mask::tunnel_te, if_type::overlay, overlay_base(overlay_port::tunnel_te), {{0, 65535}}},
    {"mti", if_mask::mti, if_type::overlay, overlay_base(overlay_port::mti), {{0, 65535}}},
    {"glt", if_mask::glt, if_type::overlay, overlay_base(overlay_port::glt), {{0, 65535}}},
    {"vfc-port-channel", if_mask::vfc_port_channel, if_type::vfc_port_channel, 0x28000000, {{1, 4096}}},
    {"pseudowire", if_mask::pseudowire, if_type::pseudowire, 0x2E000000, {{1, 200000}}},
    {"vfi", if_mask::vfi, if_type::vfi, 0x2F000000, {{1, 200000}}},
    {"shadow-pc", if_mask::shadow_pc, if_type::shadow_pc, 0x30000000, {{1, 4096}, {1, 256}}},
    {"shadow-fabpc", if_mask::shadow_fabpc, if_type::shadow_pc, 0x30100000, {{1, 255}, {1, 4096}}},
};
// clang-format on

constexpr bool blocks_are_disjoint()
{
    for (const block_t& a : blocks) {
        if (a.base + a.size() > UINT32_MAX)
            return false;
        // Both orders of a pair come up, so it is enough to look for a block that starts inside
        // `a`. Two blocks with the same base are caught as well.
        for (const block_t& b : blocks)
            if (&a != &b && a.base <= b.base && a.base + a.size() > b.base)
                return false;
    }
    return true;
}
// Stops the build when a new or widened block runs into another one; without it an index could
// decode to the wrong interface.
static_assert(blocks_are_disjoint());

const block_t* block_of(uint32_t ifindex)
{
    // The comparison with the base comes first, since the unsigned subtraction would wrap for a
    // smaller index. Blocks do not overlap, so at most one can match.
    for (const block_t& block : blocks)
        if (ifindex >= block.base && ifindex - block.base < block.size())
            return &block;
    return nullptr;
}

// Pushes the digits from highest to lowest. For ethernet2/3 the offset is 1 * 128 + 2 = 130,
// giving 0x1A000082; for VLAN 10 in context 1 it is 1 * 4094 + 9 = 4103, giving 0x09001007. The
// caller must have matched the count, because the loop follows `id` and not the block.
uint32_t encode_in(const block_t& block, const if_id_t& id)
{
    uint32_t offset = 0;
    bool fits = true;
    const auto push = [&](const bounds_t& bounds, uint32_t value) {
        fits = fits && bounds.holds(value);
        // A value below the lower bound wraps here, which does no harm: `fits` is already false
        // and the offset is dropped.
        offset = offset * bounds.span() + (value - bounds.low);
    };
    if (block.has(per_context))
        push(context_bounds, id.context);
    for (unsigned i = 0; i < id.count; ++i)
        push(block.numbers[i], id.numbers[i]);
    if (block.has(with_sub))
        push(sub_bounds, id.sub);
    // 0 can mean failure because no block has a base of 0.
    return fits ? block.base + offset : 0;
}

bool abbreviates(std::string_view word, std::string_view keyword)
{
    // The length test comes first: it keeps the comparison, limited to the length of the word,
    // inside both views, neither of which needs a terminating zero.
    return word.size() <= keyword.size() &&
           strncasecmp(word.data(), keyword.data(), word.size()) == 0;
}

// Gives 0 for an unknown word. A full keyword ends the search, while an abbreviation takes the
// earliest block it fits: "vf" means vfc, not vfi, and "tu" means tunnel, not tunnel-te.
// Reordering the table can therefore change what an abbreviation means.
uint64_t mask_of_keyword(std::string_view word)
{
    constexpr size_t shortest_abbreviation = 2;
    if (word.size() < shortest_abbreviation)
        return 0;
    uint64_t first = 0;
    for (const block_t& block : blocks) {
        if (!abbreviates(word, block.keyword))
            continue;
        if (word.size() == block.keyword.size())
            return block.mask;
        if (first == 0)
            first = block.mask;
    }
    // A second spelling of port-channel, tried last so that "eth" stays ethernet. It takes a word
    // longer than "ethernet", such as "ethernet-p", to get here.
    if (first == 0 && abbreviates(word, "ethernet-port-channel"))
        return if_mask::ethernet_port_channel;
    return first;
}

// Takes plain decimal digits, with no sign or leading blank. On failure `value` keeps what it had;
// digits too large for 32 bits are still removed from `text`.
bool take_number(std::string_view& text, uint32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return error == std::errc();
}

bool take(std::string_view& text, char separator)
{
    if (!text.starts_with(separator))
        return false;
    text.remove_prefix(1);
    return true;
}

// Reads one interface name off the front of `text`.
uint32_t take_name(std::string_view& text)
{
    // The type ends at a blank or a digit, not at a hyphen, so "port-channel10" splits into
    // "port-channel" and 10. When neither is found, std::min turns npos into the length of the
    // text.
    const size_t keyword_length = std::min(text.find_first_of(" 0123456789"), text.size());
    if_id_t id{.mask = mask_of_keyword(text.substr(0, keyword_length))};
    text.remove_prefix(std::min(text.find_first_not_of(' ', keyword_length), text.size()));
    // At least one number is needed, and a fourth one is refused before it could be written past
    // the array. An unknown type is not caught here: its mask of 0 matches no block, so encoding
    // gives 0.
    do {
        if (id.count == id.numbers.size() || !take_number(text, id.numbers[id.count++]))
            return 0;
    } while (take(text, '/'));
    // An explicit ".0" is refused, as it would otherwise read as the interface itself.
    if (take(text, '.') && (!take_number(text, id.sub) || id.sub == 0))
        return 0;
    // A name does not tell its context, so that of the process is used.
    id.context = if_index_device_context();
    return if_index_encode(id);
}

} // namespace

uint32_t if_index_encode(const if_id_t& id)
{
    // A block that matches in form can still refuse the numbers, and the search then goes on: ipc
    // 200/0/0 does not fit the block for 1 to 128 but does fit the one for 129 to 256.
    for (const block_t& block : blocks)
        if (block.mask == id.mask && block.count() == id.count &&
            block.has(with_sub) == (id.sub != 0))
            if (const uint32_t ifindex = encode_in(block, id))
                return ifindex;
    return 0;
}

std::optional<if_id_t> if_index_decode(uint32_t ifindex)
{
    const block_t* block = block_of(ifindex);
    if (!block)
        return std::nullopt;
    uint32_t offset = ifindex - block->base;
    // Undoes `push`: the remainder is the lowest digit, and the quotient holds those above it. The
    // digits must come off in the reverse of the order in encode_in.
    const auto pop = [&](const bounds_t& bounds) {
        const uint32_t value = bounds.low + offset % bounds.span();
        offset /= bounds.span();
        return value;
    };
    if_id_t id{.mask = block->mask, .count = block->count()};
    if (block->has(with_sub))
        id.sub = pop(sub_bounds);
    for (unsigned i = id.count; i-- > 0;)
        id.numbers[i] = pop(block->numbers[i]);
    // What is left is the context digit. In a block without contexts it is 0, because the offset
    // was smaller than the product of the digits already taken off.
    id.context = offset;
    return id;
}

// Read from the table and not from the top byte, which differs for some blocks: an ethernet
// sub-interface starts at 0x80000000 and is still of type 26.
uint8_t if_index_get_type(uint32_t ifindex)
{
    const block_t* block = block_of(ifindex);
    return block ? block->type : uint8_t{if_type::unknown};
}

uint8_t if_index_overlay_get_port_type(uint32_t ifindex)
{
    // 0x22200005, for example, gives 2, tunnel_te. An nve interface has a type of its own and
    // gives 0.
    return if_index_get_type(ifindex) == if_type::overlay ? (ifindex >> overlay_port_shift) & 0xF
                                                          : 0;
}

// `vlan` is written in both cases, so it must point to something.
int if_index_vlan_get_vlan(uint32_t ifindex, uint32_t* vlan)
{
    const auto id = if_index_decode(ifindex);
    const bool has_vlan = id && (id->mask == if_mask::vlan || id->mask == if_mask::bdi);
    *vlan = has_vlan ? id->numbers[0] : 0;
    return has_vlan ? 0 : -1;
}

uint32_t if_index_get_parent(uint32_t ifindex)
{
    auto id = if_index_decode(ifindex);
    if (!id || id->sub == 0)
        return ifindex;
    // Encoding again cannot fail: the numbers of every block with sub-interfaces lie within those
    // of the plain block of the same type and count.
    id->sub = 0;
    return if_index_encode(*id);
}

bool if_index_is_physical(uint32_t ifindex)
{
    const block_t* block = block_of(ifindex);
    return block && block->has(physical);
}

bool if_index_same_run(uint32_t a, uint32_t b)
{
    const block_t* block = block_of(a);
    // Neighbouring indexes can belong to different runs: ethernet1/128 has offset 127 and
    // ethernet2/1 offset 128, and divided by 128 they give 0 and 1. An index past the end of the
    // block gives a larger quotient than any inside it, so it needs no test.
    return block && b >= block->base &&
           (a - block->base) / block->run_length() == (b - block->base) / block->run_length();
}

uint32_t if_index_get_num_ports_in_if_index_range(uint32_t low, uint32_t high)
{
    return low <= high && if_index_same_run(low, high) ? high - low + 1 : 0;
}

uint32_t if_index_get_if_index_in_range(uint32_t low, uint32_t high, uint32_t n)
{
    // An invalid range counts 0 members, so this one test refuses it too.
    return n < if_index_get_num_ports_in_if_index_range(low, high) ? low + n : 0;
}

std::string if_index_name(uint32_t ifindex, uint64_t type_mask)
{
    const auto id = if_index_decode(ifindex);
    if (!id)
        return {};
    // The number alone cannot tell: 0x09001007 is "vlan10", or "bdi10" when the caller passes the
    // bdi mask.
    const bool is_bdi = id->mask == if_mask::vlan && type_mask == if_mask::bdi;
    std::string name(is_bdi ? "bdi" : block_of(ifindex)->keyword);
    for (unsigned i = 0; i < id->count; ++i)
        name.append(i == 0 ? "" : "/").append(std::to_string(id->numbers[i]));
    if (id->sub != 0)
        name.append(".").append(std::to_string(id->sub));
    return name;
}

std::string_view if_index_keyword(uint64_t type_mask)
{
    for (const block_t& block : blocks)
        if (block.mask == type_mask)
            return block.keyword;
    return {};
}

int snprintf_if_index(char* buffer, size_t size, uint32_t ifindex)
{
    // The length is that of the whole name even when `buffer` is too small for it, so a result of
    // `size` or more means the name was cut.
    return std::snprintf(buffer, size, "%s", if_index_name(ifindex).c_str());
}

uint32_t if_index_from_name(std::string_view name)
{
    const uint32_t ifindex = take_name(name);
    // Anything left over, even a trailing blank, makes the name bad.
    return name.empty() ? ifindex : 0;
}

// For "ethernet1/1-4" this gives ethernet1/1; what follows the hyphen or comma is not checked. A
// null name counts as empty and fails. On failure the result is 0 and `ifindex` is left alone.
int qel_interface_name_to_ifindex(const char* name, uint32_t* ifindex)
{
    std::string_view rest = name ? name : "";
    const uint32_t first = take_name(rest);
    if (first == 0 || !(rest.empty() || rest.starts_with('-') || rest.starts_with(',')))
        return 0;
    *ifindex = first;
    return 1;
}

uint32_t if_index_device_context()
{
    const char* value = std::getenv("SYSMGR_KVU_ID");
    if (!value)
        return 1;
    std::string_view text = value;
    uint32_t context = 0;
    // The result is ignored on purpose of the initial 0: a value that does not start with a digit
    // gives context 0, not 1.
    take_number(text, context);
    return context;
}
