// Changing the privilege of the words of a command.

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/cli_parse_tree.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/grammar/pnode_ref.h"
#include "platform/values/text.h"

namespace {

void change_privilege(const pnode_c& node, int level)
{
    if (!node.data || level == privilege_keep ||
        (!node.is_keyword() && node.token_type != token_type_t::enumeration))
        return;
    node.data->privilege = level == privilege_restore ? node.data->defined_privilege
                                                      : static_cast<std::uint8_t>(level);
}

bool is_spelt_out(const pnode_c& node, const lex_token_c& word)
{
    return node.is_keyword() && node.data &&
           equals_ignoring_case(node.data_as<keyword_token_data_c>()->keyword, word.view());
}

/// Looks, depth first, for a path from `node` that takes all of `text`, and changes only that one.
bool set_cmd_privilege(parse_context_c& ctx, pnode_c& node, const char* text, int level)
{
    simple_lexer_c lexer(text);
    lex_token_c word;
    if (!lexer.get_next(&word))
        return false;
    pnode_ptrs_c following;
    node.add_adjacent(&following);
    if (word.kind == lex_kind::end)
        return !following.empty();

    // "ip" means the keyword "ip", even where "ipv6" was defined first.
    std::stable_partition(following.begin(), following.end(),
                          [&](const pnode_c* next) { return is_spelt_out(*next, word); });

    const uint32_t words_before = ctx.count();
    for (pnode_c* candidate : following) {
        if (candidate->data && candidate->data->privilege > ctx.privilege)
            continue;
        tlv_c tlv;
        ctx.match_mark = match_mark_t::none;
        ctx.match_end = lexer.cursor;
        if (!clip_match(ctx, *candidate, word, &tlv, following) ||
            !arg_count_below_limit(*candidate, ctx, &tlv))
            continue;

        note_source(tlv, *candidate);
        ctx.add(tlv);
        if (set_cmd_privilege(ctx, *candidate, ctx.match_end, level)) {
            change_privilege(*candidate, level);
            return true;
        }
        ctx.truncate(words_before);
    }
    return false;
}

} // namespace

bool parse_tree_c::set_command_privilege(parse_context_c& ctx, const char* text, int level)
{
    ctx.help_mode = false;
    ctx.current_step = nullptr;
    return set_cmd_privilege(ctx, root, text, level);
}
