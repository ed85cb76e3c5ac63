#include "cli_private/tokens/numbers/number_bounds.h"

#include "cli_private/common/switches.h"
#include "cli_private/tokens/runtime/cli_dynamic_range.h"
#include "platform/values/text.h"

std::optional<bounds_t> run_time_bounds(const parse_context_c& ctx, const pnode_c& node,
                                        const number_style_t& style)
{
    dynamic_range_c* range = nullptr;
    if (!ctx.lists.dynamic_ranges ||
        !ctx.lists.dynamic_ranges->find_range(node.name.c_str(), style.bound_type, range))
        return std::nullopt;
    if (style.unsigned_bounds)
        return bounds_t{static_cast<uint32_t>(range->lower), static_cast<uint32_t>(range->upper)};
    return bounds_t{range->lower, range->upper};
}

bool has_dynamic_bounds(bool dynamic)
{
    return dynamic && !g_cli_verify_mode;
}

bool check_bounds(const word_match_t& match, const number_style_t& style, int64_t value,
                  const bounds_t& bounds)
{
    if (value <= bounds.high && (value >= bounds.low || match.ctx.last_word))
        return true;
    return match.refuse(0, style.range_message, "number", bounds.first(), bounds.second());
}

bool check_run_time_bounds(const word_match_t& match, const number_style_t& style, int64_t value,
                           const bounds_t& bounds)
{
    if (!match.ctx.last_word && bounds.low == bounds.high && value != bounds.high)
        return match.refuse(0, style.expecting_message, "number", bounds.first());
    return check_bounds(match, style, value, bounds);
}

std::string bounds_label(const number_style_t& style, const bounds_t& bounds)
{
    return text_format(style.range_label, bounds.first(), bounds.second());
}

bool add_run_time_bounds_help(const parse_context_c& ctx, const pnode_c& node,
                              const number_style_t& style, const char* help,
                              help_label_ptrs_c& labels)
{
    const auto bounds = run_time_bounds(ctx, node, style);
    if (!bounds)
        return false;
    const std::string name = bounds->low == bounds->high
                                 ? text_format(style.single_label, bounds->first())
                                 : bounds_label(style, *bounds);
    labels.add(help, name.c_str(), false, true);
    return true;
}
