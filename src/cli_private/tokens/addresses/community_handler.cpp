#include "cli_private/tokens/addresses/identifier_handlers.h"
#include "cli_private/tokens/word_match.h"
#include "platform/parsers/addresses.h"
#include "platform/values/text.h"

namespace {

using form = community_value_t;

community_value_t allowed_forms(const community_token_data_c& data)
{
    return {.as_kind = (data.as_allow_wild ? form::wildcard : 0) |
                       (data.allow_asn4 ? form::dotted : 0) | (data.allow_ipv4 ? form::ipv4 : 0),
            .value_kind = data.value_allow_wild ? form::wildcard : 0};
}

void add(help_label_ptrs_c& labels, const char* help, const std::string& name)
{
    labels.add(help, name.c_str(), false, false);
}

void add_forms(const community_token_data_c& data, help_label_ptrs_c& labels)
{
    if (!data.allow_asn4 && !data.allow_ipv4)
        add(labels, data.help.c_str(), "ASN2:NN");
    if (data.allow_asn4)
        add(labels, data.help.c_str(), "ASN4:NN");
    if (data.allow_ipv4)
        add(labels, data.help.c_str(), "IPV4:NN");
}

void add_as_help(const community_token_data_c& data, const community_value_t& typed,
                 help_label_ptrs_c& labels)
{
    if (typed.as_kind & form::plain) {
        add(labels, "ASN (Automonous System Number)",
            text_format("<%u-%u>", data.as_min, data.as_max));
        if (data.allow_asn4 && typed.as_number <= UINT16_MAX)
            add(labels, "separator between high and low 16 bits of 4 byte ASN", ".");
    }
    if (typed.as_kind & form::dotted)
        add(labels, "lower 16 bits of 4 byte ASN", "<0-65535>");
    if (typed.as_kind & form::ipv4)
        add(labels, "ASN as IPV4", "A.B.C.D");
    if (typed.as_kind & form::colon_follows)
        add(labels, "separator between ASN and NN", ":");
}

void add_value_help(const community_token_data_c& data, const community_value_t& typed,
                    help_label_ptrs_c& labels)
{
    add(labels, "Community value", text_format("<%u-%u>", data.value_min, data.value_max));
    if (typed.value_kind & form::wildcard)
        add(labels, "Community defined", " ");
    else if (typed.value_kind == 0 && data.value_allow_wild)
        add(labels, "Value any", "*");
}

} // namespace

int community_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                     tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    if (!node.data)
        return match.refuse(0);
    const std::string_view text = word.view();
    if (text.empty())
        return ctx.last_word;
    const auto& data = *node.data_as<community_token_data_c>();
    community_value_t community = allowed_forms(data);
    const parse_result_t result = str_parse_community(text, community);
    if (!match.can_take(result))
        return match.refuse(result.stop);

    // A part that is still being typed is held to its upper bound only.
    const size_t colon = text.find(':');
    if (community.as_kind != form::wildcard &&
        (community.as_number > data.as_max ||
         (colon != text.npos && community.as_number < data.as_min)))
        return match.refuse(0, "%% Invalid AS Number");
    if (community.value_kind != form::wildcard &&
        (community.value > data.value_max || (!ctx.last_word && community.value < data.value_min)))
        return match.refuse(colon == text.npos ? 0 : colon + 1, "%% Invalid NN value");
    return result.complete() ? match.accept(tlv_type::community, community) : 1;
}

void community_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                         help_label_ptrs_c& labels)
{
    const auto& token = static_cast<const community_token_data_c&>(*data);
    if (!*prefix)
        return add_forms(token, labels);
    community_value_t typed = allowed_forms(token);
    if (str_parse_community(prefix, typed).invalid())
        return;
    if (std::strchr(prefix, ':'))
        add_value_help(token, typed, labels);
    else
        add_as_help(token, typed, labels);
}
