/*
 * Rewrites a command whose outermost part takes a list into one full command per member. The
 * outermost part is parsed into the context, its list argument is narrowed in place to one member
 * at a time, and the line is expanded anew after each narrowing. `is_list` is the gate: the
 * functions that count or walk a list use its value without a null check.
 */
#include "cli_private/running_config/list_members.h"

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/interfaces/if_index.h"
#include "platform/values/fq.h"
#include "platform/values/ranges.h"

#include <functional>

namespace {

/// No list of VLANs is longer; a list of other numbers is an argument like any other.
constexpr int64_t MAX_NUMBERS = 4096;

// Both ends of a pair belong to it: 5-7 and 10-10 give 3 + 1 = 4. The sum is 64 bits wide, as one
// pair can span more than 32 bits can count.
int64_t count_numbers(const qel_int_multi_range_& list)
{
    int64_t count = 0;
    for (const qel_int_mono_range_& pair : pairs_of(list))
        count += int64_t{pair.high} - pair.low + 1;
    return count;
}

/// Calls `visit` with `list` narrowed to each of its members in turn.
void for_each_member(tlv_c& list, const std::function<void()>& visit)
{
    // `one` is a fresh copy of the full list on each call, so emptying it leaves the original
    // whole for the next member.
    const auto narrow = [&](auto one, auto member) {
        one.count = 0;
        std::ranges::fill(one.pairs, std::remove_extent_t<decltype(one.pairs)>{});
        append_pair(one, member, member);
        list.replace_val(&one, sizeof one);
        visit();
    };
    if (list.type == tlv_type::interface_range) {
        const qel_intf_range_t_ all = *list.as<qel_intf_range_t_>();
        for (const auto [low, high] : pairs_of(all))
            for (uint32_t n = 0; n < if_index_get_num_ports_in_if_index_range(low, high); ++n)
                narrow(all, if_index_get_if_index_in_range(low, high, n));
    } else {
        // A copy, because `narrow` replaces the value that `list` holds while the loop still reads
        // the pairs. Afterwards `list` is left with the last member.
        const qel_int_multi_range_ all = *list.as<qel_int_multi_range_>();
        for (const auto [low, high] : pairs_of(all))
            for (int64_t id = low; id <= high; ++id)
                narrow(all, static_cast<int32_t>(id));
    }
}

} // namespace

bool is_list(const tlv_c& arg)
{
    if (arg.type == tlv_type::interface_range)
        return arg.as<qel_intf_range_t_>() != nullptr;
    const auto* numbers = arg.as<qel_int_multi_range_>();
    return arg.type == tlv_type::integer_list && numbers && count_numbers(*numbers) <= MAX_NUMBERS;
}

// The argument must have passed `is_list`. VLANs are counted, while interfaces need a single pair
// with equal ends.
bool is_single(const tlv_c& list)
{
    if (list.type != tlv_type::interface_range)
        return count_numbers(*list.as<qel_int_multi_range_>()) == 1;
    const auto& interfaces = *list.as<qel_intf_range_t_>();
    return interfaces.count == 1 && interfaces.pairs[0].low == interfaces.pairs[0].high;
}

bool is_inside_range(const tlv_ptrs_c& arguments)
{
    return arguments.has_tlv(tlv_type::interface_range, "/exec/configure:<interface>") ||
           arguments.has_tlv(tlv_type::integer_list, "/exec/configure:<vlan-id-create-delete>");
}

std::vector<std::string> cli_list_members(clis_c& server, parse_context_c& context,
                                          std::string_view fq)
{
    const std::string root = std::string(CLI_FQ_CONFIG_ROOT) + CLI_FQ_SEPARATOR;
    if (!fq.starts_with(root))
        return {};
    fq.remove_prefix(root.size());
    // Without a separator `find` gives `npos`, and the whole command is the outermost part.
    const std::string outermost(fq.substr(0, fq.find(CLI_FQ_SEPARATOR)));
    context.reset(outermost.c_str());
    context.clear_errors();
    context.init_attr_data();
    mode_c* configure = server.get_mode(mode_path::configure, 1);
    const command_token_data_c* command =
        configure ? configure->get_command(context, outermost.c_str()) : nullptr;
    // A command that does not parse, or that enters no mode, has no members to record.
    if (!command || command->chmode_mode.empty())
        return {};
    // Only the first list argument is spread over its members; any later one stays whole in each
    // line.
    tlv_c** list = std::ranges::find_if(context, [](const tlv_c* arg) { return is_list(*arg); });
    if (list == context.end())
        return {};

    std::vector<std::string> members;
    std::string line;
    for_each_member(**list, [&] {
        cli_expand_command_line(line, context);
        // The remainder still starts with its separator, or is empty when the outermost part was
        // everything.
        members.push_back((root + line).append(fq.substr(outermost.size())));
    });
    return members;
}
