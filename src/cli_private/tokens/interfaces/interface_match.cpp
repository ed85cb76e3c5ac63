#include "cli_private/tokens/interfaces/interface_match.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/role_attributes.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/values/help_label.h"
#include "platform/values/ranges.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#include <chrono>

namespace {

unsigned refusal_offset(std::string_view message, std::string_view text, refusal_caret_t caret)
{
    size_t offset = 0;
    if (message == intf_invalid_range_message)
        offset = text.find_first_of("0123456789");
    else if (caret == refusal_caret_t::line_end && !message.empty())
        offset = text.size() - 1;
    return offset < text.size() ? static_cast<unsigned>(offset) : 0;
}

} // namespace

member_result_t add_named_member(qel_intf_range_t_& list, const char* type, uint32_t number)
{
    uint32_t ifindex = 0;
    if (if_db_str2ifindex_wrapper(text_format("%s%u", type, number).c_str(), &ifindex) != 0)
        return member_result_t::unknown;
    if (std::ranges::count(pairs_of(list), ifindex, &qel_uint_mono_range_::low) != 0)
        return member_result_t::listed;
    CLI_TRACE(trace_bit::parsing, "adding bay/ext entry %u %u", list.count, number);
    return append_pair(list, ifindex, ifindex) ? member_result_t::listed : member_result_t::full;
}

void add_interface_help(help_label_ptrs_c& labels, std::string_view name, std::string_view help,
                        bool completable)
{
    labels.add(std::string(help).c_str(), std::string(name).c_str(), completable, true);
}

int verify_with_owner(const interface_table_entry_* row, qel_intf_range_t_& list,
                      const char** message, int no_form, const pnode_t* node)
{
    return g_cli_context_server ? 0 : tirel_ifindex_verify(row, &list, message, no_form, node);
}

bool is_no_form(const parse_context_c& ctx)
{
    return ctx.current_step && ctx.current_step->find_in_path(tlv_type::keyword, "no");
}

bool owner_accepts(parse_context_c& ctx, const lex_token_c& word,
                   const interface_token_data_c& data, refusal_caret_t caret,
                   const std::function<int(const char** message, const pnode_t* node)>& verify)
{
    const bool may_delay = data.tid == delayed_verification_tid;
    if (may_delay && !ctx.delayed_verification) {
        CLI_TRACE(trace_bit::interface_parser, "delay interface verification error id %u",
                  data.tid);
        ctx.delayed_verification = true;
        return true;
    }
    if (parse_context_c::m_is_loading || !data.must_exist)
        return true;

    const char* message = "";
    const pnode_t argument{data.tid, data.cid};
    if (verify(&message, &argument) >= 0)
        return true;
    CLI_TRACE(trace_bit::parsing | trace_bit::interface_parser,
              "Interface verification <%s> failed", message);
    ctx.error(word, refusal_offset(message, word.position, caret), "%s", message);
    if (may_delay)
        ctx.result = CLI_ERROR_PARSE_ABORTED;
    return false;
}

int deliver_interface(parse_context_c& ctx, const pnode_c& node, tlv_c& tlv, uint32_t ifindex,
                      uint64_t type_mask)
{
    constexpr unsigned traced = trace_bit::parsing | trace_bit::interface_parser;
    qel_intf_t_ value{};
    value.ifindex = ifindex;
    value.type_mask = type_mask;
    if (ifindex != 0) {
        set_text_field(value.name, if_index_name(ifindex, type_mask));
        CLI_TRACE(traced, "interface param is <%s>", value.name);
    } else {
        CLI_TRACE(traced, "index is 0");
    }
    tlv.set_record(tlv_type::interface, node.name, value);

    if (!ctx.last_word) {
        const qel_intf_range_t_ one = intf_range_of(ifindex);
        set_interface_attr_in_ctx_holder(&ctx.role_attributes, &one);
    }
    return 1;
}

int deliver_interfaces(parse_context_c& ctx, const pnode_c& node, tlv_c& tlv,
                       const qel_intf_range_t_& list)
{
    using clock = std::chrono::steady_clock;
    const auto start =
        g_cli_lib_debug_filter & trace_bit::timing ? clock::now() : clock::time_point();
    tlv.set_record(tlv_type::interface_range, node.name, list);
    CLI_TRACE(trace_bit::timing, "TIME TO EXEC get_inerface_mrange = %lld",
              static_cast<long long>((clock::now() - start) / std::chrono::microseconds(1)));

    if (!ctx.last_word)
        set_interface_attr_in_ctx_holder(&ctx.role_attributes, &list);
    return 1;
}
