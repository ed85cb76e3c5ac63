// The arguments that tell a stored line from its siblings, and how they compare.
#pragma once

#include "platform/values/tlv.h"

#include <string>
#include <string_view>

class command_token_data_c;

/// Negative, 0 or positive. Numbers, addresses and interfaces compare by value, passwords by their
/// clear text where it can be had, everything else by its text.
int tlv_compare(const tlv_c& a, const tlv_c& b);

/// The VRF that an argument list names, or null.
const char* cli_tlv_get_vrf_name(const tlv_ptrs_c& args);

/// A command's definition with the key and additive arguments of one of its lines; with all the
/// arguments when one is a VRF name. They are kept packed, a few bytes each.
class nv_keys_c {
public:
    nv_keys_c() = default;
    nv_keys_c(command_token_data_c* command, const tlv_ptrs_c& args);

    command_token_data_c* command() const { return m_command; }
    /// Copies of the arguments, in the order of the line.
    tlv_ptrs_c args() const;
    /// Over the texts of the keys, for a command with many of them; else 0.
    uint32_t key_hash() const { return m_key_hash; }
    /// The same for keys of equal value.
    size_t value_hash() const { return std::hash<std::string>()(m_collated); }

    friend int key_compare(const nv_keys_c& a, const nv_keys_c& b);

private:
    command_token_data_c* m_command = nullptr;
    std::string m_packed;
    std::string m_collated; ///< one entry per key name, whose bytes sort as its value does
    uint32_t m_key_hash = 0;
};

/// By the number of key names, the key hash, then key by key. Lines without keys are equal.
int key_compare(const nv_keys_c& a, const nv_keys_c& b);
