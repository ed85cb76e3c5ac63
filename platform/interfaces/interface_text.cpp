// How the values spell interfaces, which only interfaces can name.

#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_args.h"
#include "platform/values/range_text.h"
#include "platform/values/ranges.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"

#include <utility>

namespace {

void append_interfaces(std::string& out, uint32_t low, uint32_t high, uint64_t type_mask)
{
    out += if_index_name(low, type_mask);
    if (high == low)
        return;
    const std::string last = if_index_name(high, type_mask);
    out.append("-").append(last, last.find_last_not_of("0123456789") + 1);
}

} // namespace

void cli_intf_range_compact(qel_intf_range_t_* list)
{
    compact_pairs(*list, if_index_same_run);
}

void append_range_text(std::string& out, const qel_intf_range_t_& list)
{
    const char* separator = "";
    for (const auto& pair : pairs_of(list))
        append_interfaces(out.append(std::exchange(separator, ",")), pair.low, pair.high,
                          list.type_mask);
}

void append_range_text(std::string& out, const qel_intf_t_& interface)
{
    const std::string name = if_index_name(interface.ifindex, interface.type_mask);
    out += name.empty() ? get_text_field(interface.name) : name;
}

void append_range_text(std::string& out, const if_range_t& range)
{
    const uint64_t type_mask = media_to_mask(static_cast<unsigned>(range.media));
    const char* separator = "";
    for (const if_index_run_t& run : if_range_runs(range))
        append_interfaces(out.append(std::exchange(separator, ",")), run.first, run.last,
                          type_mask);
}

std::string interface_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<qel_intf_t_>())
        append_range_text(text, *value);
    return text;
}
