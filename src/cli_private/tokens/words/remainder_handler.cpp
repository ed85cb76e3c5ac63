#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/patterns.h"
#include "cli_private/tokens/words/text_handlers.h"

int remainder_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                     tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<remainder_token_data_c>();
    std::string_view rest = match.rest();
    if (data.max_length > 0 && rest.size() > static_cast<size_t>(data.max_length))
        return match.refuse(data.max_length, long_string_message, data.max_length);

    if (!ctx.last_word && !data.pattern.empty()) {
        const auto found = run_pattern(data.pattern, rest.data(), "remainder_token", "pattern");
        if (!found || !found->ends_at(rest.size()))
            return match.refuse(found ? found->reach() : 0);
    }
    if (!ctx.last_word && !data.anti_pattern.empty()) {
        const auto found =
            run_pattern(data.anti_pattern, rest.data(), "remainder_token", "anti-pattern");
        if (!found || found->ends_at(rest.size()))
            return match.refuse(0);
    }

    match.resume_after(rest.size());
    if (rest.ends_with('\r'))
        rest.remove_suffix(1);
    return match.accept_text(rest);
}

void remainder_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                         help_label_ptrs_c& labels)
{
    const auto& remainder = static_cast<const remainder_token_data_c&>(*data);
    if (remainder.help.empty())
        return;
    if (*prefix)
        labels.add("", " <CR>", false, true);
    labels.add(help_with_max_size(remainder, remainder.max_length).c_str(), label(), false,
               remainder.sort_help, remainder.default_value.c_str());
}
