// The fixed words of a command.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// Takes the keyword, an abbreviation of it, or its XML name.
class keyword_token_handler_c : public record_token_handler_c<keyword_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// Whether the keyword refuses the word in every context, as it does one that begins none of its
/// spellings, unless it asks the context first. `*offset` is then where its refusal puts the caret.
bool keyword_refuses(const keyword_token_data_c& keyword, const char* word, unsigned* offset);
/// The same for a keyword whose text alone tells (keyword_refuses_by_text), from that text.
bool keyword_text_refuses(const char* text, const char* word, unsigned* offset);

/// Whether the keyword refuses every word that does not begin its keyword text: it has no other
/// spelling, and keyword_refuses holds for such a word.
bool keyword_refuses_by_text(const keyword_token_data_c& keyword);

/// Whether an abbreviation of that length stays short of the keyword's tie-breaker, if it has one.
bool kw_tiebreaker_ok(const keyword_token_data_c& keyword, unsigned length);

/// 1 when `text`, taken for the keyword of `node`, could not as well mean one of the context's
/// sibling keywords or aliases. `offset` is where to report a text short of the tie-breaker.
int check_no_kw_ambiguity(parse_context_c& ctx, pnode_c* node, lex_token_c& word, const char* text,
                          unsigned offset);
