#include "cli_private/dispatch/handler_services.h"

#include "cli_private/grammar/parse_context.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/log/debug.h"

#include <algorithm>

parse_context_c* g_ctx = nullptr;

int is_internal_cmd(parse_context_c& context)
{
    return std::ranges::any_of(context, [](const tlv_c* arg) {
        return arg->node && arg->node->is_keyword() && arg->node->is_named("internal");
    });
}

int cli_rewrite_tlv(unsigned token_id, const void* data, unsigned length)
{
    if (!g_ctx)
        return 0;
    for (tlv_c* arg : *g_ctx) {
        if (arg->token_id != token_id)
            continue;
        if (arg->length() < length)
            return -1;
        std::memmove(arg->value(), data, length);
    }
    return 0;
}

int cmd_attr_value_replace(unsigned token_id, const void* data, unsigned length)
{
    return cli_rewrite_tlv(token_id, data, length);
}

void print_pnodes(const pnode_ptrs_c& nodes)
{
    std::printf("Printing nodes...\n");
    for (const pnode_c* node : nodes)
        std::printf("type :%d = <%s>\n", static_cast<int>(node->type), node->name.c_str());
}

void print_tlvs(const tlv_ptrs_c& list)
{
    CLI_TRACE(trace_bit::general, "Printing tlvs...");
    for (uint32_t i = 0; i < list.count(); ++i) {
        const tlv_c& tlv = *list[i];
        CLI_TRACE(trace_bit::general, "entry #%u %s = <%s> tid %u ", i,
                  *tlv.label() ? tlv.label() : "--",
                  cli_is_secret(tlv) ? CLI_MASK.data() : tlv.to_string().c_str(), tlv.token_id);
    }
}
