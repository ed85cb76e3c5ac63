// AS numbers and command numbers: N, or H.L for H * 65536 + L.

#include "cli_private/tokens/numbers/compound_number_handlers.h"
#include "cli_private/tokens/numbers/number_bounds.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"
#include "platform/values/token_values.h"

namespace {

constexpr char half_label[] = "<0-65535>";

/// A half that is too large is refused behind the five digits that the largest has.
parse_result_t parse_half(std::string_view text, uint32_t& value)
{
    const parse_result_t result = str_parse_uint(text, value);
    return value > UINT16_MAX ? parse_result_t::invalid_at(5) : result;
}

parse_result_t parse_dotted(std::string_view text, size_t dot, uint32_t lowest_high,
                            uint32_t& value)
{
    uint32_t high = 0;
    uint32_t low = 0;
    if (const parse_result_t result = parse_half(text.substr(0, dot), high);
        !result.complete() || high < lowest_high)
        return parse_result_t::invalid_at(result.stop);
    const parse_result_t result = parse_half(text.substr(dot + 1), low);
    value = high << 16 | low;
    return result.after(dot + 1);
}

parse_result_t parse_asn(std::string_view text, asn_entry_t& entry)
{
    const size_t dot = text.find('.');
    entry.dotted = dot != text.npos;
    if (entry.dotted)
        return parse_dotted(text, dot, 1, entry.value);
    const parse_result_t result = str_parse_uint(text, entry.value);
    return result.complete() && entry.value == 0 ? parse_result_t::invalid_at(result.stop) : result;
}

parse_result_t parse_command_number(std::string_view text, uint32_t& value)
{
    const size_t dot = text.find('.');
    return dot == text.npos ? parse_half(text, value) : parse_dotted(text, dot, 0, value);
}

/// Only the `flags` option asks for a list, not the bits that other options and the compiler set.
bool takes_list(const token_data_c& data)
{
    return data.has_flag(~(token_flag::terminal | token_flag::no_terminal | token_flag::keep_tid |
                           token_flag::obfuscate_log));
}

/// Appends the numbers that follow `end` in the line, and moves `end` behind them.
void take_more_numbers(const word_match_t& match, size_t& end, std::string& value, uint32_t& count)
{
    const std::string_view line = match.rest();
    while (count < asn_entry_t::max_count) {
        const size_t start = end + str_span(line.substr(end), is_space);
        const std::string_view part = str_first_word(line.substr(start));
        asn_entry_t entry;
        const parse_result_t result = parse_asn(part, entry);
        if (!result.complete()) {
            // Help for a number that is still being typed is this token's to give.
            if (match.ctx.help_mode && result.beginning() && !part.empty() &&
                start + part.size() == line.size())
                end = line.size();
            return;
        }
        value += bytes_of(entry);
        ++count;
        end = start + part.size();
    }
}

void add_dot(help_label_ptrs_c& labels, const token_data_c& data)
{
    labels.add("", ".", false, true, data.default_value.c_str());
}

} // namespace

int asn_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    asn_entry_t first;
    const parse_result_t result = parse_asn(word.view(), first);
    if (!result.complete())
        return match.can_take(result) ? 1 : refuse_number(match, result.stop);

    uint32_t count = 1;
    std::string value(bytes_of(count));
    value += bytes_of(first);
    if (takes_list(*node.data)) {
        size_t end = result.stop;
        take_more_numbers(match, end, value, count);
        match.resume_after(end);
        value.replace(0, sizeof count, bytes_of(count));
    }
    return match.accept_bytes(tlv_type::asn, value);
}

void asn_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                   help_label_ptrs_c& labels)
{
    std::string_view part = prefix;
    part.remove_prefix(part.find_last_of(" \t") + 1);
    asn_entry_t entry;
    if (part.empty()) {
        if (!*prefix || takes_list(*data))
            add_placeholder(labels, *data, "<1-4294967295>|<1-65535>[.<0-65535>]");
    } else if (!parse_asn(part, entry).invalid()) {
        add_placeholder(labels, *data, entry.dotted ? half_label : "<1-4294967295>");
        if (!entry.dotted && entry.value <= UINT16_MAX)
            add_dot(labels, *data);
    }
}

int cmd_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    uint32_t value = 0;
    const parse_result_t result = parse_command_number(word.view(), value);
    return match.can_take(result) ? match.accept(tlv_type::asn, value)
                                  : refuse_number(match, result.stop);
}

void cmd_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                   help_label_ptrs_c& labels)
{
    uint32_t value = 0;
    if (!*prefix) {
        add_placeholder(labels, *data, "<0-65535>[.<0-65535>]");
    } else if (!parse_command_number(prefix, value).invalid()) {
        add_placeholder(labels, *data, half_label);
        if (!std::strchr(prefix, '.'))
            add_dot(labels, *data);
    }
}
