/*
 * Translates between command arguments, ranges held as low and high fields, and interface indexes.
 * cli_iget_interface_range hands out the ranges of an argument list one per call, using
 * if_range_from_indexes where the argument holds indexes. In the other direction if_range_runs
 * expands a range into runs of consecutive indexes through expansion_t, and if_range_members lists
 * them singly. Both directions must agree on which field holds which number, and number_fields
 * settles that for them.
 */
#include "platform/interfaces/interface_args.h"

#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/values/ranges.h"
#include "platform/values/tlv.h"

#include <algorithm>

namespace {

constexpr int32_t absent = -1;
constexpr if_range_t no_range{absent, absent, absent, absent, absent,
                              absent, absent, absent, absent};

// The two ends of one number as pointers to members, so the same loop can walk any field of a
// range.
struct field_t {
    int32_t if_range_t::*low;
    int32_t if_range_t::*high;
};
constexpr field_t line_card{&if_range_t::line_card_low, &if_range_t::line_card_high};
constexpr field_t adapter{&if_range_t::adapter_low, &if_range_t::adapter_high};
constexpr field_t port{&if_range_t::port_low, &if_range_t::port_high};
constexpr field_t subif{&if_range_t::subif_low, &if_range_t::subif_high};

// The fields that hold the numbers before the dot.
std::vector<field_t> number_fields(unsigned count, bool has_sub)
{
    if (count == 3)
        return {line_card, adapter, port};
    if (count == 2)
        return {line_card, port};
    // A lone number goes into the sub-interface field unless there is a real sub-interface: vlan10
    // has subif 10, while port-channel10.5 has port 10 and subif 5.
    return {has_sub ? port : subif};
}

// No number of an interface's name is larger; it keeps a made-up range from being walked for ever.
constexpr int32_t largest_number = 200000;

// Walks the fields of a range, highest digit first, and collects the indexes that exist as
// numbers. `range` is a reference, so the range must outlive the expansion; `id` is working space
// that is overwritten at each step.
struct expansion_t {
    const if_range_t& range;
    std::vector<field_t> fields;
    if_id_t id;
    std::vector<if_index_run_t> runs = {};

    // Leaves `value` in `id` as well as testing it. A level past the numbers means the
    // sub-interface.
    bool encodes(size_t level, int32_t value)
    {
        (level < id.count ? id.numbers[level] : id.sub) = static_cast<uint32_t>(value);
        return if_index_encode(id) != 0;
    }

    // Joins on to the latest run alone, so the result depends on the order of the calls. Following
    // on by one is not enough: ethernet1/128 and ethernet2/1 are neighbours but must stay two
    // runs.
    void add(uint32_t first, uint32_t last)
    {
        if (!runs.empty() && first == runs.back().last + 1 &&
            if_index_same_run(runs.back().last, first))
            runs.back().last = last;
        else
            runs.push_back({first, last});
    }

    // The values of the last field, the lowest digit of the index, are not tried one by one, which
    // would take long for a wide range: from the first to give an interface, the last of those
    // after it is enough.
    bool add_run(size_t level, int32_t low, int32_t high)
    {
        int32_t first = low;
        // A type's numbers have no gaps, and begin at 0 or 1.
        if (first == 0 && !encodes(level, first))
            ++first;
        if (first < 0 || first > high || !encodes(level, first))
            return false;
        int32_t last = first;
        // Halves the gap between `last`, which encodes, and `beyond`, which does not or lies past
        // the range. Ports 1 to 200 of an ethernet slot end at 128 after 8 trials. `high` is
        // capped at largest_number, so adding 1 cannot overflow.
        for (int32_t beyond = high + 1; beyond - last > 1;) {
            const int32_t middle = last + (beyond - last) / 2;
            (encodes(level, middle) ? last : beyond) = middle;
        }
        // The search left its latest trial in `id`, so the first value is put back before
        // encoding.
        encodes(level, first);
        const uint32_t from = if_index_encode(id);
        add(from, from + static_cast<uint32_t>(last - first));
        return true;
    }

    // Tries every value of the field at `level`. False when none gives an interface.
    bool expand(size_t level)
    {
        const int32_t low = range.*fields[level].low;
        // An absent high end is -1, which makes the range the single value `low`.
        const int32_t high = std::min(std::max(low, range.*fields[level].high), largest_number);
        if (level + 1 == fields.size())
            return add_run(level, low, high);
        bool found = false;
        // An absent low end gives no pass at all. Failure at 0 is passed over, as many numbers
        // begin at 1; failure at a later value ends the walk, since the larger ones would fail
        // too.
        for (int32_t value = low; value >= 0 && value <= high; ++value) {
            (level < id.count ? id.numbers[level] : id.sub) = static_cast<uint32_t>(value);
            if (expand(level + 1))
                found = true;
            else if (value > 0)
                break;
        }
        return found;
    }
};

// Every existing interface, in runs.
std::vector<if_index_run_t> runs_of(const std::vector<uint32_t>& members)
{
    // Uses `add` alone, so the range, fields and id are mere placeholders.
    expansion_t runs{no_range, {}, {}};
    for (const uint32_t member : members)
        runs.add(member, member);
    return std::move(runs.runs);
}

} // namespace

std::string cli_get_if_name_from_payload(const tlv_ptrs_c& args)
{
    for (const tlv_c* arg : args)
        if (arg->type == tlv_type::interface || arg->type == tlv_type::interface_range)
            return arg->to_string();
    return {};
}

// `position` counts the ranges already given; the caller keeps it between calls, and 0 is returned
// when there are no more. Each call starts again from the first argument and skips that many: with
// position 2, a list of two pairs uses up the skip and the interface after it is delivered.
int cli_iget_interface_range(const tlv_ptrs_c& args, const char* label, unsigned* position,
                             if_range_t* range)
{
    size_t skip = *position;
    const auto deliver = [&](const if_range_t& found) {
        *range = found;
        ++*position;
        return 1;
    };
    for (const tlv_c* arg : args) {
        if (arg->label_view() != label)
            continue;
        if (const auto* list = arg->as<qel_intf_range_t_>();
            list && arg->type == tlv_type::interface_range) {
            const auto pairs = pairs_of(*list);
            // A pair that is not a valid range still takes up a position and is delivered with its
            // fields absent.
            if (skip < pairs.size())
                return deliver(
                    if_range_from_indexes(pairs[skip].low, pairs[skip].high, list->type_mask));
            skip -= pairs.size();
        } else if (const auto* one = arg->as<qel_intf_t_>();
                   one && arg->type == tlv_type::interface) {
            if (skip-- == 0)
                return deliver(if_range_from_indexes(one->ifindex, one->ifindex, one->type_mask));
        } else if (const auto* numbers = arg->as<if_range_t>();
                   numbers && arg->type == tlv_type::interface_name_range) {
            if (skip-- == 0)
                return deliver(*numbers);
        }
    }
    return 0;
}

// Gives a range with every field absent unless both ends lie in one run, in order. Ethernet1/1 to
// ethernet1/4 becomes media 24, line card 1 to 1 and port 1 to 4. The device context is not kept.
if_range_t if_range_from_indexes(uint32_t low, uint32_t high, uint64_t type_mask)
{
    if_range_t range = no_range;
    const auto first = if_index_decode(low);
    const auto last = if_index_decode(high);
    if (!first || !last || if_index_get_num_ports_in_if_index_range(low, high) == 0)
        return range;

    const auto set = [&](const field_t& field, uint32_t from, uint32_t to) {
        range.*field.low = static_cast<int32_t>(from);
        range.*field.high = static_cast<int32_t>(to);
    };
    // Bridge domains can carry VLAN indexes, so the index alone would yield the VLAN media.
    range.media =
        static_cast<int32_t>(mask_to_media(type_mask == if_mask::bdi ? type_mask : first->mask));
    // One list of fields serves both ends, because members of a run have the same count and either
    // all or none have a sub-interface.
    const auto fields = number_fields(first->count, first->sub != 0);
    for (size_t i = 0; i < fields.size(); ++i)
        set(fields[i], first->numbers[i], last->numbers[i]);
    if (first->sub != 0)
        set(subif, first->sub, last->sub);
    return range;
}

std::vector<if_index_run_t> if_range_runs(const if_range_t& range)
{
    // Media 0 stands for all existing interfaces; other media are expanded by number, whether or
    // not the interfaces exist.
    if (range.media == 0)
        return runs_of(im_all_interfaces());

    // The fields in use tell the form of the name, the reverse of number_fields. A range with
    // every field absent yields no runs: media -1 has no mask and the low end is negative.
    const unsigned count = range.adapter_low != absent ? 3 : range.line_card_low != absent ? 2 : 1;
    const bool has_port = range.port_low != absent;
    const if_id_t id{.mask = media_to_mask(static_cast<unsigned>(range.media)),
                     .count = count,
                     .context = if_index_device_context()};
    const std::vector<field_t> fields = number_fields(count, has_port);
    if (!has_port || range.subif_low == absent) {
        expansion_t expansion{range, fields, id};
        expansion.expand(0);
        return std::move(expansion.runs);
    }

    // Sub-interface 0 is the interface itself. Its members are walked apart, each field's values
    // in runs, before the sub-interfaces: walked together they would be one run each.
    if_range_t without_subs = range;
    without_subs.subif_low = without_subs.subif_high = absent;
    expansion_t expansion{without_subs, fields, id};
    // Ethernet1/1-2 with sub-interfaces 0 to 3 gives the run 1/1 to 1/2 first, then 1/1.1 to
    // 1/1.3, then 1/2.1 to 1/2.3.
    if (range.subif_low == 0)
        expansion.expand(0);
    if (std::max(range.subif_low, range.subif_high) < 1)
        return std::move(expansion.runs);
    if_range_t subs = range;
    // A sub of 0 would encode as the plain interface, in another block, and add_run would then
    // count the sub-interfaces on from the wrong index.
    subs.subif_low = std::max(subs.subif_low, 1);
    expansion_t with_subs{subs, fields, id, std::move(expansion.runs)};
    // Has to come after the number fields: its level then equals the count, which is what directs
    // the value into `id.sub`.
    with_subs.fields.push_back(subif);
    with_subs.expand(0);
    return std::move(with_subs.runs);
}

std::vector<uint32_t> if_range_members(const if_range_t& range)
{
    if (range.media == 0)
        return im_all_interfaces();
    std::vector<uint32_t> members;
    // Comparing distances from the start, not the indexes themselves, ends the loop even if a run
    // reached the largest 32-bit value and `member` wrapped to 0.
    for (const if_index_run_t& run : if_range_runs(range))
        for (uint32_t member = run.first; member - run.first <= run.last - run.first; ++member)
            members.push_back(member);
    return members;
}
