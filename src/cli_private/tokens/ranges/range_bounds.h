// The bounds of a range token, which its match and its help must agree on.
#pragma once

#include "cli_private/common/switches.h"
#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/ranges/number_range_parsers.h"
#include "cli_private/tokens/runtime/cli_dynamic_range.h"

#include <optional>

template <typename number_t>
range_bounds_t<number_t> defined_bounds(const bounded_token_data_c<number_t>& data)
{
    return data.range_valid ? range_bounds_t<number_t>{data.minimum, data.maximum}
                            : range_bounds_t<number_t>{};
}

/// Whether the token's bounds are to be looked for at run time.
template <typename number_t>
bool bounds_are_dynamic(const bounded_token_data_c<number_t>& data)
{
    return data.dynamic && !g_cli_verify_mode;
}

/// The bounds that a component has registered under the node's name, when they apply.
template <typename number_t>
std::optional<range_bounds_t<number_t>>
registered_bounds(const parse_context_c& ctx, const pnode_c& node,
                  const bounded_token_data_c<number_t>& data)
{
    dynamic_range_c* range = nullptr;
    if (!bounds_are_dynamic(data) || !ctx.lists.dynamic_ranges ||
        !ctx.lists.dynamic_ranges->find_range(node.name.c_str(), tlv_type::integer, range))
        return std::nullopt;
    return range_bounds_t<number_t>{static_cast<number_t>(range->lower),
                                    static_cast<number_t>(range->upper)};
}

/// Whether the token is a list of VLANs in which the reserved ones have no place.
inline bool excludes_reserved_vlans(const token_data_c& data)
{
    return data.subtype == token_subtype::vlan && !data.has_flag(token_flag::allow_reserved);
}
