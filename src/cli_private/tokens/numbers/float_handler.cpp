#include "cli_private/tokens/numbers/compound_number_handlers.h"
#include "cli_private/tokens/word_match.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"
#include "platform/values/token_values.h"

namespace {

/// Reads WHOLE[.DECIMALS], either of which may be empty, into all but the float of `number`.
parse_result_t read_parts(std::string_view text, const float_token_data_c& data,
                          float_value_t& number)
{
    number.decimals = data.decimals;
    const size_t dot = std::min(text.find('.'), text.size());
    const parse_result_t whole = str_parse_int(text.substr(0, dot), number.whole);
    if (whole.invalid() || (whole.beginning() && dot > 0))
        return whole;
    if (whole.complete() && (number.whole < data.minimum || number.whole > data.maximum))
        return parse_result_t::invalid_at(0);

    const std::string_view decimals = text.substr(std::min(dot + 1, text.size()));
    if (decimals.empty())
        return whole;
    const size_t digits = str_span(decimals, is_digit);
    const size_t allowed = std::min<size_t>(digits, std::max(data.decimals, 0));
    if (allowed < decimals.size())
        return parse_result_t::invalid_at(dot + 1 + allowed);

    std::string scaled(decimals);
    scaled.resize(data.decimals, '0');
    return str_parse_int(scaled, number.fraction).complete()
               ? parse_result_t::complete_at(text.size())
               : parse_result_t::invalid_at(dot + 1);
}

} // namespace

int float_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto refuse = [&](size_t at) { return match.refuse(at, "%% Invalid %s", "value"); };
    const auto& data = *node.data_as<float_token_data_c>();
    const std::string_view text = word.view();
    float_value_t number;
    if (const parse_result_t result = read_parts(text, data, number); !result.complete())
        return match.can_take(result) ? 1 : refuse(result.stop);

    std::from_chars(text.data(), text.data() + text.size(), number.value);
    if (number.value < static_cast<float>(data.minimum) ||
        number.value > static_cast<float>(data.maximum))
        return refuse(text.find('.') + 1);
    return match.accept(tlv_type::floating, number);
}

void float_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                     help_label_ptrs_c& labels)
{
    const auto& token = static_cast<const float_token_data_c&>(*data);
    const auto add = [&](const char* name) { add_placeholder(labels, token, name, false); };
    float_value_t number;
    if (!*prefix) {
        add("<whole>.<decimal>");
    } else if (read_parts(prefix, token, number).invalid()) {
        return;
    } else if (std::strchr(prefix, '.')) {
        add(text_format("<decimals:%d>", token.decimals).c_str());
    } else if (is_digit(*prefix)) {
        add("<whole>");
        add(".<decimals>");
    }
}
