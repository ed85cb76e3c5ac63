#include "cli_private/tokens/words/keyword_handler.h"

#include "cli_private/common/switches.h"
#include "cli_private/common/text_util.h"
#include "cli_private/tokens/callouts/dynamic_values.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/siblings.h"

namespace {

bool has_tiebreaker(const keyword_token_data_c& keyword)
{
    return keyword.tiebreaker != keyword_token_data_c::no_tiebreaker;
}

bool is_available(parse_context_c& ctx, const keyword_token_data_c& keyword, const char* word)
{
    if (keyword.allow_shell && !ctx.allow_shell)
        return false;
    return keyword.dynamic_function.empty() || g_cli_context_server || g_cli_verify_mode ||
           keyword_dynamic_available(ctx, keyword.dynamic_function.c_str(), word);
}

bool spells(const string_c& name, const char* word)
{
    unsigned length = 0;
    return *word && !name.empty() && tok_strstri(name.c_str(), word, &length) &&
           !name.c_str()[length];
}

int accept_keyword(const word_match_t& match, match_kind_t kind, const char* text)
{
    note_match_kind(match.ctx, kind);
    match.ctx.match_mark =
        kind == match_kind_t::exact ? match_mark_t::full : match_mark_t::abbreviated;
    if (match.tlv)
        match.tlv->set_keyword(match.node.name, text);
    return 1;
}

} // namespace

int keyword_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<keyword_token_data_c>();
    const char* const keyword = data.keyword.c_str();
    note_face_value(ctx, keyword);
    if (!is_available(ctx, data, word.text))
        return 0;

    unsigned agreeing = 0;
    const bool begins = tok_strstri(keyword, word.text, &agreeing);
    if ((begins && !keyword[agreeing]) || spells(data.xml_name, word.text))
        return accept_keyword(match, match_kind_t::exact, data.replacement.c_str());
    // The alias is the label that components see. It can be typed only where it begins the keyword.
    if (spells(data.alias, word.text))
        return begins ? accept_keyword(match, match_kind_t::exact, data.replacement.c_str())
                      : match.refuse(agreeing);

    if (data.must_match_completely && !ctx.last_word)
        return 0;
    if (!word.text[0])
        return ctx.last_word ? accept_keyword(match, match_kind_t::abbreviation, keyword) : 0;
    if (ctx.current_step && ctx.current_step->is_hidden_path())
        return 0;
    if (!begins)
        return match.refuse(agreeing);

    if (ctx.last_word)
        return accept_keyword(match, match_kind_t::abbreviation, "");
    return accept_keyword(match,
                          kw_tiebreaker_ok(data, agreeing) ? match_kind_t::abbreviation
                                                           : match_kind_t::tiebreaker,
                          data.replacement.c_str());
}

void keyword_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const auto& keyword = static_cast<const keyword_token_data_c&>(*data);
    if (keyword.keyword == "ishow")
        return;
    std::string name = keyword.keyword.c_str();
    if (keyword.must_match_completely)
        name += " (no abbrev)";
    labels.add(keyword.help.c_str(), name.c_str(), true, keyword.sort_help);
}

namespace {

/// Whether the keyword's match asks nothing of the context. One that does may refuse a word without
/// a word about it, or even take it.
bool is_plain(const keyword_token_data_c& keyword)
{
    return !keyword.allow_shell && !keyword.must_match_completely &&
           keyword.dynamic_function.empty() && !keyword.has_flag(token_flag::multi_context);
}

} // namespace

bool keyword_refuses(const keyword_token_data_c& keyword, const char* word, unsigned* offset)
{
    if (!is_plain(keyword) || !*word)
        return false;
    const auto begins = [word](const string_c& spelling) {
        return tok_strstri(spelling.c_str(), word, nullptr) != 0;
    };
    // The alias is mostly the keyword itself.
    return !tok_strstri(keyword.keyword.c_str(), word, offset) &&
           (keyword.alias == keyword.keyword || !begins(keyword.alias)) &&
           !begins(keyword.xml_name);
}

bool keyword_text_refuses(const char* text, const char* word, unsigned* offset)
{
    return *word && !tok_strstri(text, word, offset);
}

bool keyword_refuses_by_text(const keyword_token_data_c& keyword)
{
    const auto adds_nothing = [&keyword](const string_c& spelling) {
        return spelling.empty() || spelling == keyword.keyword;
    };
    return is_plain(keyword) && !keyword.keyword.empty() && adds_nothing(keyword.alias) &&
           adds_nothing(keyword.xml_name);
}

bool kw_tiebreaker_ok(const keyword_token_data_c& keyword, unsigned length)
{
    return !has_tiebreaker(keyword) || static_cast<unsigned>(keyword.tiebreaker) > length;
}

int check_no_kw_ambiguity(parse_context_c& ctx, pnode_c* node, lex_token_c& word, const char* text,
                          unsigned offset)
{
    if (ctx.last_word)
        return 1;
    const std::vector<pnode_c*> siblings = siblings_of(ctx);
    if (!text || !node || !node->data || siblings.empty())
        return 0;

    const word_match_t match{ctx, *node, word, nullptr};
    const auto& own = *node->data_as<keyword_token_data_c>();
    const auto length = static_cast<unsigned>(std::strlen(text));
    const auto ambiguous = [&] { return match.refuse_ambiguous(length, "%% Ambiguous keyword"); };
    if (has_tiebreaker(own) && kw_tiebreaker_ok(own, length))
        return own.hidden ? 0 : match.refuse(offset, "%% Incomplete command");

    for (const pnode_c* sibling : siblings) {
        if (sibling->name == node->name)
            continue;
        if (is_alias_map_string(*sibling)) {
            unsigned best = 0;
            unsigned count = 0;
            if (!has_tiebreaker(own) && !own.hidden &&
                string_alias_map_lookup(ctx, text, &best, &count) == ALIAS_EXACT)
                return ambiguous();
            continue;
        }
        if (!is_rival_keyword(ctx, *sibling, text))
            continue;
        const auto& rival = *sibling->data_as<keyword_token_data_c>();
        if (rival.keyword == own.keyword)
            continue;
        if (!has_tiebreaker(own))
            return has_tiebreaker(rival) || own.hidden || spells(rival.keyword, text) ? 0
                                                                                      : ambiguous();
        if (has_tiebreaker(rival) && rival.tiebreaker >= own.tiebreaker)
            return ambiguous();
    }
    return 1;
}
