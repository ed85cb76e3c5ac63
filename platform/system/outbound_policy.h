// Where the switch's users may connect to. The setting "outbound_policy" is a list of rules, such
// as "deny any 23, permit 10.0.0.0/8, permit 2001:db8::1 22": an action, "any" or an address or
// prefix, and perhaps a port. The first rule that fits decides. Without the setting everything is
// permitted; with it, what no rule fits, or a malformed rule comes before, is denied.
#pragma once

#include <cstdint>
#include <span>

/// `address` has 4 or 16 bytes, the most significant first.
bool outbound_policy_permits(std::span<const uint8_t> address, int port);
