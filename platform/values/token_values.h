// The values of password, number and user-defined arguments, as components find them in a TLV.
//
// Numbers are in the machine's order. Unused bytes are zero, so equal values have equal bytes.
#pragma once

#include <cstddef>
#include <cstdint>

/// How the text of a password is encoded: the digit that a user types before it.
namespace password_type {
constexpr int32_t none = -1; ///< only in a password that is still being typed
constexpr int32_t clear = 0;
constexpr int32_t des3 = 3; ///< reversible
constexpr int32_t md5 = 5;  ///< one-way
constexpr int32_t type7 = 7;
} // namespace password_type

constexpr bool password_is_encrypted(int32_t type)
{
    return type != password_type::none && type != password_type::clear;
}

/// A hash can't stand for a password that has to be read back, nor a cipher for one that must not.
constexpr bool password_type_fits(int32_t type, bool reversible)
{
    return type != (reversible ? password_type::md5 : password_type::des3);
}

/// The value of `password`.
struct password_value_t {
    static constexpr size_t max_text = 256;

    uint32_t reversible = 0; ///< the token asks for a password that can be decrypted again
    uint32_t too_long = 0;   ///< only in a password that was refused
    int32_t type = password_type::none;
    char text[260]{}; ///< as typed; a quoted word keeps its quotes
};

/// The value of `bit_exp`. Its text is the TLV's spelling.
struct _bit_mask_value_t {
    uint32_t is_and = 0; ///< 0 for "||", and for a single flag
    uint32_t set_mask = 0;
    uint32_t negated_mask = 0;
};
static_assert(sizeof(_bit_mask_value_t) == 12);

/// The value of `float`.
struct float_value_t {
    float value = 0;
    uint32_t reserved = 0;
    int32_t whole = 0;
    int32_t fraction = 0; ///< scaled to `decimals` digits: 3.5 with two decimals has 50
    int32_t decimals = 0;
};

/// One entry of the value of `asn`, which is a 32-bit count followed by that many entries.
/// The value of `cmd` shares its TLV type, and is a lone 32-bit number.
struct asn_entry_t {
    static constexpr size_t max_count = 1024;

    uint32_t value = 0;
    uint32_t dotted = 0; ///< 1 when it was written H.L
};

/// The start of the value of `binary` and `integer-list`. The octets follow, padded with zeros to
/// a multiple of four.
struct octets_header_t {
    uint32_t count = 0;
};

/// The start of the value of `userdef`. The bytes that the user library gave follow.
struct userdef_header_t {
    uint32_t first_word = 0;
    uint32_t length = 0;
};

static_assert(sizeof(password_value_t) == 272 && sizeof(float_value_t) == 20);
static_assert(sizeof(asn_entry_t) == 8 && sizeof(userdef_header_t) == 8);
