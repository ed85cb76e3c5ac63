#include "platform/runtime/failed_ranges.h"

#include "platform/values/msg.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view failed_ranges_field = "_CLI_FAILED_RANGES_FIELD";

/// Followed by the members and the name.
struct encoded_header_t {
    uint32_t tid;
    failed_range_kind_t kind;
    uint32_t member_count;
    uint32_t name_length;
};

std::vector<failed_ranges_> current;

/// The first range that ends at or above a member.
template <typename Ranges>
auto first_reaching(Ranges& ranges, uint32_t member)
{
    return std::ranges::lower_bound(ranges, member, {}, &cmd_range_t::high);
}

} // namespace

void cmd_mrange_range_add(failed_ranges_* ranges, uint32_t low, uint32_t high)
{
    if (!ranges || low > high)
        return;
    std::vector<cmd_range_t>& members = ranges->members;
    const auto first = first_reaching(members, low ? low - 1 : 0);
    auto last = first;
    for (; last != members.end() && last->low <= uint64_t{high} + 1; ++last) {
        low = std::min(low, last->low);
        high = std::max(high, last->high);
    }
    members.insert(members.erase(first, last), {low, high});
}

std::span<const cmd_range_t> cmd_mrange_list_get(const failed_ranges_* ranges)
{
    return ranges ? std::span(ranges->members) : std::span<const cmd_range_t>();
}

bool cmd_mrange_contains(const failed_ranges_* ranges, uint32_t member)
{
    const std::span<const cmd_range_t> members = cmd_mrange_list_get(ranges);
    const auto found = first_reaching(members, member);
    return found != members.end() && found->low <= member;
}

void qel_get_failed_ranges(failed_ranges_** records, int* count)
{
    *records = current.data();
    *count = static_cast<int>(current.size());
}

void qel_add_failed_ranges(const failed_ranges_& record)
{
    if (record.members.empty())
        return;
    auto same = std::ranges::find_if(current, [&](const failed_ranges_& other) {
        return other.tid == record.tid && other.kind == record.kind && other.name == record.name;
    });
    if (same == current.end())
        same = current.insert(same, {record.tid, {}, record.kind, record.name});
    for (const cmd_range_t& range : record.members)
        cmd_mrange_range_add(&*same, range.low, range.high);
}

void qel_reset_failed_ranges()
{
    current.clear();
}

void cmd_failed_ranges_put(msg_c& reply, const failed_ranges_& record)
{
    if (record.members.empty())
        return;
    const encoded_header_t header{record.tid, record.kind,
                                  static_cast<uint32_t>(record.members.size()),
                                  static_cast<uint32_t>(record.name.size())};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(record.members.data()),
                 record.members.size() * sizeof(cmd_range_t));
    bytes.append(record.name);
    reply.add(tlv_type::opaque, failed_ranges_field, bytes.data(), bytes.size());
}

void cmd_failed_ranges_take(const msg_c& reply)
{
    for (const tlv_c* tlv : reply) {
        const auto* header = tlv->as<encoded_header_t>();
        if (!header || tlv->label_view() != failed_ranges_field)
            continue;
        const uint64_t member_bytes = uint64_t{header->member_count} * sizeof(cmd_range_t);
        if (sizeof *header + member_bytes + header->name_length != tlv->length())
            continue;
        const auto* members = reinterpret_cast<const cmd_range_t*>(header + 1);
        const auto* name = reinterpret_cast<const char*>(members + header->member_count);
        qel_add_failed_ranges({header->tid,
                               {members, members + header->member_count},
                               header->kind,
                               {name, header->name_length}});
    }
}
