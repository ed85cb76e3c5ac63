// The grammar's way in: from a node's token type to its handler.

#include "cli_private/common/switches.h"
#include "cli_private/tokens/token_handler.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/keyword_handler.h"
#include "platform/parsers/language_text.h"
#include "platform/system/capabilities.h"

namespace {

/// The handler that may be asked about the word, with the context readied for it; or null.
token_handler_c* begin_match(parse_context_c& ctx, const pnode_c& node, const lex_token_c& word)
{
    token_handler_c* const handler = token_handler_of(node.token_type);
    if (!handler)
        return nullptr;
    ctx.last_word = ctx.help_mode && word.is_last_token();
    if (node.data && node.data->has_flag(token_flag::multi_context) && !platform_supports_kvu() &&
        !g_cli_debug_tarn_commands)
        return nullptr;
    return handler;
}

/// Lets `add` offer its candidates, and marks them with the roles that the node needs.
template <typename add_t>
void collect_help(pnode_c& node, const char* prefix, help_label_ptrs_c& labels, add_t add)
{
    token_handler_c* const handler = token_handler_of(node.token_type);
    if (!handler || !node.data)
        return;
    help_label_ptrs_c offered;
    offered.copy_settings(labels);
    add(*handler, prefix ? str_eatspaces(prefix) : "", offered);
    labels.add_and_set_static_role(offered, node.data->scope);
}

} // namespace

bool clip_is_profile_param(const char* text, token_type_t type)
{
    // The interface handlers have a rule of their own, for parameters inside a name.
    return g_config_profile_mode && text && text[0] == '$' && type != token_type_t::keyword &&
           type != token_type_t::interface && type != token_type_t::interface_mrange &&
           type != token_type_t::command_end;
}

int clip_match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
               pnode_ref_ptrs_c& siblings)
{
    token_handler_c* const handler = begin_match(ctx, node, word);
    if (!handler)
        return 0;
    if (g_config_profile_mode && tlv && clip_is_profile_param(word.text, node.token_type)) {
        g_is_parameterized_cmd = 1;
        tlv->set_text(node.name, word.view());
        return 1;
    }
    ctx.sibling_nodes = nullptr;
    ctx.sibling_steps = &siblings;
    const int matched = handler->match(ctx, node, word, tlv);
    ctx.sibling_steps = nullptr;
    return matched;
}

int clip_match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
               pnode_ptrs_c& siblings)
{
    token_handler_c* const handler = begin_match(ctx, node, word);
    if (!handler)
        return 0;
    ctx.sibling_steps = nullptr;
    ctx.sibling_nodes = &siblings;
    const int matched = handler->match(ctx, node, word, tlv);
    ctx.sibling_nodes = nullptr;
    return matched;
}

bool clip_refuses(const pnode_c& node, const char* word, unsigned* offset)
{
    return node.is_keyword() && node.data &&
           keyword_refuses(*node.data_as<keyword_token_data_c>(), word, offset);
}

bool clip_text_refuses(const char* keyword, const char* word, unsigned* offset)
{
    return keyword_text_refuses(keyword, word, offset);
}

bool clip_refuses_by_text(const pnode_c& node)
{
    return node.is_keyword() && node.data &&
           keyword_refuses_by_text(*node.data_as<keyword_token_data_c>());
}

void clip_add_help(pnode_c& node, const char* prefix, help_label_ptrs_c& labels)
{
    collect_help(node, prefix, labels, [&](auto& handler, const char* text, auto& offered) {
        if (!clip_is_profile_param(text, node.token_type))
            handler.add_help(node.data, text, offered);
        else if (!is_space(std::string_view(text).back()))
            add_placeholder(offered, *node.data, "<Parameter-name>");
    });
}

void clip_add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                           help_label_ptrs_c& labels)
{
    collect_help(node, prefix, labels, [&](auto& handler, const char* text, auto& offered) {
        if (!clip_is_profile_param(text, node.token_type))
            handler.add_dynamic_help(ctx, node, text, offered);
    });
}

void clip_add_alias_map_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                             help_label_ptrs_c& labels)
{
    collect_help(node, prefix, labels, [&](auto& handler, const char* text, auto& offered) {
        handler.add_alias_map_help(ctx, node, text, offered);
    });
}

void clip_token_data_release(token_type_t type, token_data_c* data)
{
    if (!data || token_type_number(type) >= token_type_count)
        return;
    if (data->use_count > 0)
        --data->use_count;
    if (token_handler_c* const handler = token_handler_of(type); handler && data->use_count == 0)
        handler->free_data(data);
}
