/*
 * Encodes the arguments of a command into two strings and a hash. The packed string holds what is
 * needed to rebuild arguments, and `args` reads it back in exactly the order `pack` wrote it. The
 * collated string holds one piece per key name, in bytes whose plain comparison gives the wanted
 * order, and `key_compare` walks two of them in step. Comparing records thus needs no parsed
 * arguments.
 */
#include "cli_private/running_config/nv_keys.h"

#include "cli_private/grammar/command_token_data.h"
#include "platform/aaa/password.h"
#include "platform/values/address_values.h"
#include "platform/values/ranges.h"
#include "platform/values/text.h"
#include "platform/values/token_values.h"

namespace {

// Flipping this bit puts negative numbers first: -1 turns into 0x7fffffff and 1 into 0x80000001.
constexpr uint32_t sign_bit = 0x80000000;

// With the highest byte first, comparing bytes compares numbers: 256 is 00 00 01 00 and sorts
// after 1, which is 00 00 00 01.
void append_big_endian(std::string& out, uint32_t number)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(number >> shift);
}

// `bias` is `sign_bit` for signed members and 0 for unsigned ones. A missing value appends
// nothing, so the caller can fall back to the text.
template <typename list_t>
bool append_pairs(std::string& out, const list_t* list, uint32_t bias)
{
    if (!list)
        return false;
    for (const auto& pair : pairs_of(*list)) {
        append_big_endian(out, static_cast<uint32_t>(pair.low) ^ bias);
        append_big_endian(out, static_cast<uint32_t>(pair.high) ^ bias);
    }
    return true;
}

// A password that can be decrypted is collated as its clear text, so it equals the same password
// stored clear or in the other reversible form. One that cannot is compared by its own type and
// stored text.
void append_password(std::string& out, const password_value_t& password)
{
    const std::string_view stored = get_text_field(password.text);
    std::optional<std::string> clear;
    if (password.type == password_type::clear)
        clear = stored;
    else if (password.type == password_type::des3 || password.type == password_type::type7)
        clear = dreft_decrypt(stored, password.type);
    out += static_cast<char>(clear ? password_type::clear : password.type);
    out += clear ? *clear : stored;
}

/// Appends bytes that sort as the value does; false for a value that sorts by its text.
bool append_binary(std::string& out, const tlv_c& tlv)
{
    switch (tlv.type) {
    case tlv_type::integer:
    case tlv_type::uinteger:
        if (const auto* number = tlv.as<uint32_t>())
            return append_big_endian(out, *number ^ (tlv.type == tlv_type::integer ? sign_bit : 0)),
                   true;
        return false;
    case tlv_type::ipv4_prefix:
        if (const auto* prefix = tlv.as<ipv4_prefix_t>()) {
            append_big_endian(out, prefix->address.number());
            return append_big_endian(out, prefix->length), true;
        }
        return false;
    case tlv_type::interface:
        if (const auto* interface = tlv.as<qel_intf_t_>())
            return append_big_endian(out, interface->ifindex), true;
        return false;
    case tlv_type::password:
        if (const auto* password = tlv.as<password_value_t>())
            return append_password(out, *password), true;
        return false;
    case tlv_type::ipv4_address:
    case tlv_type::ipv6_address:
    case tlv_type::bit_flags:
        return out.append(tlv.text(), tlv.length()), true;
    // By their texts, "vlan 10" would come before "vlan 9".
    case tlv_type::interface_range:
        return append_pairs(out, tlv.as<qel_intf_range_t_>(), 0);
    case tlv_type::integer_list:
        return append_pairs(out, tlv.as<qel_int_multi_range_>(), sign_bit);
    default:
        return false;
    }
}

// Each path of `append_binary` that returns false does so before it appends, so no partial bytes
// are lost here.
std::string collated(const tlv_c& tlv)
{
    std::string bytes;
    return append_binary(bytes, tlv) ? bytes : tlv.to_string();
}

// Both strings of an nv_keys_c are rows of pieces: a length, seven bits to a byte, then the bytes.

void append_number(std::string& out, size_t number)
{
    // 300 is written as 0xac 0x02: the low seven bits, 0x2c, with the top bit set to say that more
    // follows, then 300 >> 7 = 2.
    for (; number > 0x7f; number >>= 7)
        out += static_cast<char>(number | 0x80);
    out += static_cast<char>(number);
}

// Moves `row` past the number: 0xac 0x02 gives 0x2c + (2 << 7) = 300. The row must start with a
// complete number, as no end is checked for.
size_t take_number(std::string_view& row)
{
    size_t number = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<uint8_t>(row.front());
        row.remove_prefix(1);
        number |= size_t{byte & 0x7fu} << shift;
        if (byte <= 0x7f)
            return number;
    }
}

void append_piece(std::string& out, std::string_view piece)
{
    append_number(out, piece.size());
    out += piece;
}

// The result points into the buffer behind `row` and lives no longer than that.
std::string_view take_piece(std::string_view& row)
{
    const size_t length = take_number(row);
    const std::string_view piece = row.substr(0, length);
    row.remove_prefix(length);
    return piece;
}

void pack(std::string& out, const tlv_c& tlv)
{
    // Many records are mostly unused room.
    std::string_view value(tlv.text(), tlv.length());
    // A value of nothing but zeros gives `npos` + 1 = 0, hence an empty piece.
    value = value.substr(0, value.find_last_not_of('\0') + 1);
    append_number(out, static_cast<size_t>(tlv.type));
    // The full length is kept beside the shortened value, so that `args` can put the zeros back.
    append_number(out, tlv.length());
    append_piece(out, tlv.label_view());
    append_piece(out, tlv.spelling());
    append_piece(out, value);
}

template <typename number_t>
int three_way(number_t a, number_t b)
{
    // A subtraction could wrap for large or unsigned numbers; this gives just -1, 0 or 1.
    return (a > b) - (a < b);
}

} // namespace

// Collated bytes mean something only between values of one type, so values of different types are
// compared by their texts.
int tlv_compare(const tlv_c& a, const tlv_c& b)
{
    return a.type == b.type ? collated(a).compare(collated(b))
                            : a.to_string().compare(b.to_string());
}

const char* cli_tlv_get_vrf_name(const tlv_ptrs_c& args)
{
    // Most lines name none, which one look at each label tells.
    if (std::ranges::none_of(
            args, [](const tlv_c* arg) { return arg->label_view().starts_with("<vrf-"); }))
        return nullptr;
    // The order of the labels is their precedence: the first that has a string decides.
    for (const std::string_view label : {"<vrf-name>", "<vrf-known-name>", "<vrf-cfg-name>"})
        if (const char* name = args.string_or(label, nullptr))
            return name;
    return nullptr;
}

nv_keys_c::nv_keys_c(command_token_data_c* command, const tlv_ptrs_c& args) : m_command(command)
{
    // A line that names a VRF keeps all its arguments; another keeps only its keys and its
    // additive arguments.
    const bool keeps_all = cli_tlv_get_vrf_name(args) != nullptr;
    for (const tlv_c* arg : args) {
        const bool is_key = command->keys.has_string(arg->label_view());
        if (is_key || keeps_all || command->additive.has_string(arg->label_view()))
            pack(m_packed, *arg);
        // Equal passwords can be written in many ways.
        if (is_key && command->has(attribute::many_keys) && arg->type != tlv_type::password)
            for (const char c : arg->to_string())
                m_key_hash = m_key_hash * 31 + static_cast<uint8_t>(c);
    }
    // Goes by the command's key names, not by the order of the arguments, so that pieces at the
    // same position belong to the same key.
    for (const char* name : command->keys) {
        // An absent key is the empty piece, which sorts before any value.
        const tlv_c* arg = args.find(name);
        // The "=" tells a key that is present with an empty value from an absent one.
        append_piece(m_collated, arg ? "=" + collated(*arg) : "");
    }
}

tlv_ptrs_c nv_keys_c::args() const
{
    tlv_ptrs_c list;
    for (std::string_view row = m_packed; !row.empty() && list.add(tlv_c());) {
        const auto type = static_cast<tlv_type>(take_number(row));
        const size_t length = take_number(row);
        const std::string_view label = take_piece(row);
        const std::string_view spelling = take_piece(row);
        std::string value(take_piece(row));
        // Restores the trailing zeros that `pack` cut off.
        value.resize(length);
        list.back()->set(type, label, value.data(), length, spelling);
    }
    return list;
}

// Cheap tests come first, so records with different hashes are ordered by hash, not by value.
// Equal hashes prove nothing, and the pieces are still compared.
int key_compare(const nv_keys_c& a, const nv_keys_c& b)
{
    const string_array_c& names = a.m_command->keys;
    const string_array_c& other_names = b.m_command->keys;
    if (const int order = three_way(names.count(), other_names.count()))
        return order;
    if (const int order = three_way(a.m_key_hash, b.m_key_hash))
        return order;

    std::string_view row = a.m_collated;
    std::string_view other_row = b.m_collated;
    for (uint32_t i = 0; i < names.count(); ++i) {
        // The same command has the same key names, which saves comparing them.
        if (const int order =
                a.m_command == b.m_command ? 0 : std::strcmp(names[i], other_names[i]))
            return order;
        // Both rows hold one piece per key name and the counts are equal here, so neither runs out
        // before the loop ends.
        if (const int order = take_piece(row).compare(take_piece(other_row)))
            return order;
    }
    return 0;
}
