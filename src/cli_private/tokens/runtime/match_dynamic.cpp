#include "cli_private/tokens/runtime/match_dynamic.h"

#include "cli_private/common/switches.h"
#include "cli_private/common/text_util.h"
#include "cli_private/tokens/runtime/process_tokens.h"
#include "cli_private/tokens/word_match.h"
#include "platform/runtime/ssnmgr.h"

namespace {

int take_exact(parse_context_c& ctx, const dynamic_item_c& item, const char*& entry)
{
    entry = item.keyword.c_str();
    note_face_value(ctx, entry);
    return DYNAMIC_EXACT;
}

int match_leniently(parse_context_c& ctx, const dynamic_token_c* token,
                    const match_dynamic_data_c& data, const char*& entry, const lex_token_c& word)
{
    if (data.can_miss)
        note_match_kind(ctx, match_kind_t::lenient);
    if (token && data.text)
        for (const dynamic_item_c* item : token->items)
            if (unsigned agreeing = 0; dynamic_item_begins(*item, data.text, &agreeing) &&
                                       !item->keyword.c_str()[agreeing] &&
                                       dynamic_item_in_session(*item))
                return take_exact(ctx, *item, entry);
    note_face_value(ctx, word.text);
    return DYNAMIC_EXACT;
}

int match_strictly(parse_context_c& ctx, const dynamic_token_c& token,
                   const match_dynamic_data_c& data, const char*& entry, const lex_token_c& word,
                   unsigned& best)
{
    note_match_kind(ctx, match_kind_t::abbreviation);
    if (!data.text || !*data.text)
        return DYNAMIC_BEGUN;

    bool ambiguous = false;
    for (const dynamic_item_c* item : token.items) {
        if (!dynamic_item_in_session(*item))
            continue;
        unsigned agreeing = 0;
        const bool visible = !item->session.empty() || data.pid == 0 || item->pid == data.pid;
        if (dynamic_item_begins(*item, data.text, &agreeing) && visible) {
            if (!item->keyword.c_str()[agreeing]) {
                note_match_kind(ctx, match_kind_t::exact);
                return take_exact(ctx, *item, entry);
            }
            entry = item->keyword.c_str();
        }
        ambiguous = ambiguous || (entry && !ctx.last_word && agreeing == best);
        best = std::max(best, agreeing);
    }

    if (ambiguous) {
        ctx.match_mark = match_mark_t::ambiguous;
        ctx.error(word, best, "%% Ambiguous token");
        return DYNAMIC_REFUSED;
    }
    note_face_value(ctx, entry);
    return entry ? DYNAMIC_BEGUN : DYNAMIC_REFUSED;
}

} // namespace

int clip_match_dynamic(parse_context_c& ctx, const match_dynamic_data_c& data, const char*& entry,
                       lex_token_c& word, unsigned* length)
{
    entry = nullptr;
    unsigned unwanted = 0;
    unsigned& best = length ? *length : unwanted;
    best = 0;
    if (!ctx.lists.dynamic_tokens)
        return DYNAMIC_REFUSED;

    const dynamic_token_c* token =
        find_run_time_token(*ctx.lists.dynamic_tokens, data.name, data.pid != 0);
    if (data.can_miss || g_cli_context_server || parse_context_c::m_is_loading)
        return match_leniently(ctx, token, data, entry, word);
    return token ? match_strictly(ctx, *token, data, entry, word, best) : DYNAMIC_REFUSED;
}

int clip_match_dynamic(parse_context_c& ctx, const char* name, const char* text, const char*& entry,
                       lex_token_c& word, unsigned* length)
{
    return clip_match_dynamic(ctx, {.name = name, .text = text}, entry, word, length);
}

const char* run_time_token_name(const pnode_c& node)
{
    const string_c& source = node.data_as<string_token_data_c>()->dynamic_source;
    return (source.empty() ? node.name : source).c_str();
}

bool dynamic_item_begins(const dynamic_item_c& item, const char* text, unsigned* agreeing)
{
    return item.case_sensitive ? tok_strstr(item.keyword.c_str(), text, agreeing)
                               : tok_strstri(item.keyword.c_str(), text, agreeing);
}

bool dynamic_item_in_session(const dynamic_item_c& item)
{
    return item.session.empty() || item.session == ssnmgr_gl_session_name;
}
