#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/patterns.h"
#include "cli_private/tokens/words/text_handlers.h"

namespace {

/// Where a continuation that ends the text begins; npos when the line does not go on.
size_t continuation_at_end(std::string_view text)
{
    const size_t last = text.find_last_not_of(" \t");
    return last != text.npos && last > 0 && text.substr(last - 1, 2) == line_continuation
               ? last - 1
               : text.npos;
}

/// The lines of the text as one: each continuation goes, with the blanks that indent the next.
std::string joined(std::string_view text)
{
    std::string value;
    for (size_t at; (at = text.find(line_continuation)) != text.npos;) {
        value.append(text.substr(0, at));
        text.remove_prefix(at + std::strlen(line_continuation));
        text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    }
    return value.append(text);
}

} // namespace

int remainder_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                     tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<remainder_token_data_c>();
    const std::string_view rest = match.rest();
    // The search sees the continuation at the end, and waits for the next line.
    const size_t continues_at = continuation_at_end(rest);
    std::string value = joined(rest.substr(0, continues_at));
    if (data.max_length > 0 && value.size() > static_cast<size_t>(data.max_length))
        return match.refuse(data.max_length, long_string_message, data.max_length);

    // The patterns are for the whole text.
    const bool is_whole = !ctx.last_word && continues_at == rest.npos;
    if (is_whole && !data.pattern.empty()) {
        const auto found = run_pattern(data.pattern, value.c_str(), "remainder_token", "pattern");
        if (!found || !found->ends_at(value.size()))
            return match.refuse(found ? found->reach() : 0);
    }
    if (is_whole && !data.anti_pattern.empty()) {
        const auto found =
            run_pattern(data.anti_pattern, value.c_str(), "remainder_token", "anti-pattern");
        if (!found || found->ends_at(value.size()))
            return match.refuse(0);
    }

    match.resume_after(std::min(continues_at, rest.size()));
    if (value.ends_with('\r'))
        value.pop_back();
    return match.accept_text(value);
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
