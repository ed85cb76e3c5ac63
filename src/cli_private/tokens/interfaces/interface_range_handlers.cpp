#include "cli_private/tokens/interfaces/interface_range_handlers.h"

#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_private/tokens/ranges/range_order.h"
#include "platform/log/debug.h"

#define TRACE(...) CLI_TRACE(trace_bit::parsing, __VA_ARGS__)

using enum range_result_t;

namespace {

constexpr char invalid_interface_message[] = "invalid interface";

} // namespace

void interface_range_parser_handler_c::add_help(token_data_c* data, const char*,
                                                help_label_ptrs_c& labels)
{
    m_parser.set_token_data(*static_cast<const interface_token_data_c*>(data));
    m_parser.publish_interface_help(labels);
}

const char* interface_range_parser_handler_c::parse(parse_context_c& ctx,
                                                    const interface_token_data_c& data,
                                                    const lex_token_c& word, uint32_t flags)
{
    const char* pos = nullptr;
    m_parser.init_state(word.position, true, flags);
    m_parser.set_token_data(data);
    if (flags == intf_id_single)
        m_parser.parse_interface(ctx, &pos);
    else
        m_parser.parse_multi_range(ctx, &pos);
    if (pos)
        ctx.match_end = pos;
    if (last_result() == refused || last_result() == out_of_bounds)
        TRACE("Error: %d", static_cast<int>(last_result()));
    return pos;
}

bool interface_range_parser_handler_c::accept_beginning(parse_context_c& ctx) const
{
    if (!ctx.help_mode || m_parser.lookup_result() <= 0)
        return false;
    ctx.match_end = m_parser.token().position + m_parser.token().view().size();
    return true;
}

int interface_range_parser_handler_c::refuse(parse_context_c& ctx, const lex_token_c& word,
                                             bool at_token, const char* message) const
{
    if (at_token)
        TRACE("Error %s etok %s", message, m_parser.token().text);
    else
        TRACE("Error cmd_tok %s", word.text);
    ctx.error(at_token ? m_parser.token() : word, 0, "%s", message);
    return 0;
}

int tirel_interface_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                           tlv_c* tlv)
{
    const auto* data = node.data_as<interface_token_data_c>();
    if (!data || !tlv)
        return 0;
    const char* pos = parse(ctx, *data, word, intf_id_single);
    if (last_result() == refused)
        return accept_beginning(ctx) ? 1 : refuse(ctx, word, pos != nullptr, "");
    if (!ctx.help_mode && last_result() != ok)
        return refuse(ctx, word, pos && *pos, invalid_interface_message);

    const auto verify = [this](const char** message, const pnode_t* argument) {
        return m_parser.verify_interface(message, 0, argument, m_parser.ifindex());
    };
    if (m_parser.ifindex() != 0 &&
        !owner_accepts(ctx, word, *data, refusal_caret_t::word_start, verify))
        return 0;
    return deliver_interface(ctx, node, *tlv, m_parser.ifindex(), m_parser.type_mask());
}

int interface_mrange_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                            tlv_c* tlv)
{
    const auto* data = node.data_as<interface_token_data_c>();
    if (!data || !tlv)
        return 0;
    const char* pos = parse(ctx, *data, word, intf_id_range);
    if (last_result() == end_of_text && accept_beginning(ctx))
        return 1;
    if (last_result() == refused)
        return refuse(ctx, word, pos != nullptr, "");
    if (last_result() == out_of_bounds)
        return refuse(ctx, word, true, "Error: invalid range/value");

    qel_intf_range_t_& list = m_parser.record();
    list.type_mask = m_parser.type_mask();
    normalize_ranges(list);
    if (ctx.help_mode)
        return deliver_interfaces(ctx, node, *tlv, list);

    if (!m_parser.entry_complete() || list.count == 0) {
        TRACE("Error: no bounds error");
        return refuse(ctx, word, pos && *pos, invalid_interface_message);
    }
    const auto verify = [this, &ctx](const char** message, const pnode_t* argument) {
        return m_parser.verify_interfaces(message, is_no_form(ctx), argument);
    };
    if (!owner_accepts(ctx, word, *data, refusal_caret_t::word_start, verify))
        return 0;
    return deliver_interfaces(ctx, node, *tlv, list);
}
