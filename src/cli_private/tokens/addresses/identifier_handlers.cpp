#include "cli_private/tokens/addresses/identifier_handlers.h"

#include "cli_private/tokens/word_match.h"
#include "cli_tirel/params/fc_names.h"
#include "platform/parsers/addresses.h"
#include "platform/parsers/language_text.h"
#include "platform/values/token_values.h"

#include <utility>

namespace {

static_assert(sizeof(fc_name_t) == sizeof(storage_id_value_t));

int match_storage_id(const word_match_t& match, tlv_type type,
                     int (*parse)(const char*, fc_name_t*, const char**))
{
    fc_name_t name{};
    const char* stop = nullptr;
    const int verdict = parse(match.word.text, &name, &stop);
    if (verdict == parse_result_t::is_complete)
        return match.accept(type, name);
    if (match.ctx.last_word && (verdict == parse_result_t::is_beginning || match.text().empty()))
        return 1;
    return match.refuse(stop ? stop - match.word.text : 0);
}

} // namespace

int ethernet_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                    tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    mac_address_t address;
    const parse_result_t result = str_parse_ethernet(word.view(), address);
    return match.can_take(result) ? match.accept(tlv_type::ethernet, address)
                                  : match.refuse(result.stop);
}

void ethernet_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                        help_label_ptrs_c& labels)
{
    constexpr char short_dotted[] = "E.E.E";
    constexpr char full_dotted[] = "EEEE.EEEE.EEEE";
    constexpr char colons[] = "EE:EE:EE:EE:EE:EE";
    constexpr char dashes[] = "EE-EE-EE-EE-EE-EE";
    const auto add = [&](const char* name, const char* option = nullptr) {
        labels.add(data->help.c_str(), name, false, true, nullptr, HELP_KIND_TOKEN, option);
    };

    switch (str_get_mac_type(prefix)) {
    case mac_notation_t::short_dotted:
        return add(short_dotted);
    case mac_notation_t::colons:
        return add(colons);
    case mac_notation_t::dashes:
        return add(dashes);
    case mac_notation_t::full_dotted:
        return add(full_dotted);
    case mac_notation_t::any_full:
        add(full_dotted, " (Option 3)");
        add(colons, " (Option 2)");
        return add(dashes, " (Option 1)");
    case mac_notation_t::any:
        add(short_dotted, " (Option 1)");
        add(full_dotted, " (Option 4)");
        add(colons, " (Option 3)");
        return add(dashes, " (Option 2)");
    }
}

int wwn_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    return match_storage_id({ctx, node, word, tlv}, tlv_type::wwn, tirel_parse_param_wwn);
}

int lun_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    return match_storage_id({ctx, node, word, tlv}, tlv_type::lun, tirel_parse_param_lun);
}

int binary_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                  tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    const std::string_view text = word.view();
    if (!node.data || text.empty())
        return node.data && ctx.last_word;
    const int limit = node.data_as<size_token_data_c>()->size;

    std::string octets;
    bool half_full = false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (std::strchr(".:-/", text[at]))
            continue;
        const int digit = str_hex_digit(text[at]);
        if (digit < 0)
            return match.refuse(at, "%c not a valid separator or hex digit", text[at]);
        if (half_full)
            octets.back() = static_cast<char>(octets.back() | digit);
        else if (std::cmp_equal(octets.size(), limit))
            return match.refuse(at, "too long (max is %d octets)", limit);
        else
            octets += static_cast<char>(digit << 4);
        half_full = !half_full;
    }

    const octets_header_t header{.count = std::max<uint32_t>(octets.size(), 1)};
    octets.resize((header.count + 3) / 4 * 4);
    return match.accept_bytes(tlv_type::binary, octets.insert(0, bytes_of(header)));
}

void binary_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const int limit = static_cast<const size_token_data_c*>(data)->size;
    labels.add(help_with_max_size(*data, limit).c_str(), label(), false, true);
}
