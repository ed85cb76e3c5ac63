#include "cli_private/tokens/words/siblings.h"

#include "cli_private/common/text_util.h"
#include "cli_private/grammar/cli_alias_map.h"

std::vector<pnode_c*> siblings_of(const parse_context_c& ctx)
{
    std::vector<pnode_c*> nodes;
    if (ctx.sibling_steps && !ctx.sibling_steps->empty()) {
        for (const pnode_ref_c* step : *ctx.sibling_steps)
            if (step && step->node)
                nodes.push_back(step->node);
    } else if (ctx.sibling_nodes) {
        pnode_ptrs_c unique(*ctx.sibling_nodes);
        unique.make_unique_names();
        nodes.assign(unique.begin(), unique.end());
    }
    return nodes;
}

bool is_alias_map_string(const pnode_c& node)
{
    return node.token_type == token_type_t::string && node.data &&
           node.data_as<string_token_data_c>()->has(string_flag::alias_map);
}

bool is_rival_keyword(const parse_context_c& ctx, const pnode_c& node, const char* text)
{
    if (!node.is_keyword() || !node.data)
        return false;
    const auto& keyword = *node.data_as<keyword_token_data_c>();
    unsigned length = 0;
    return !keyword.keyword.empty() && tok_strstri(keyword.keyword.c_str(), text, &length) &&
           (keyword.tiebreaker == keyword_token_data_c::no_tiebreaker ||
            static_cast<unsigned>(keyword.tiebreaker) <= length) &&
           !keyword.hidden && keyword.privilege <= ctx.privilege;
}

alias_lookup_t string_alias_map_lookup(const parse_context_c& ctx, const char* text, unsigned* best,
                                       unsigned* count)
{
    *count = 0;
    if (!ctx.lists.alias_maps)
        return ALIAS_NONE;
    unsigned most = 0;
    for (const alias_map_c* alias : *ctx.lists.alias_maps) {
        if (alias->privilege > ctx.privilege)
            continue;
        if (alias->name == text) {
            *count = 1;
            return ALIAS_EXACT;
        }
        if (unsigned agreeing = 0; tok_strstri(alias->name.c_str(), text, &agreeing)) {
            ++*count;
            most = std::max(most, agreeing);
        }
    }
    *best = most;
    return *count > 0 ? ALIAS_BEGUN : ALIAS_NONE;
}
