#include "cli_private/tokens/interfaces/media_handlers.h"

#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_private/tokens/interfaces/media_parser.h"
#include "cli_private/tokens/interfaces/media_types.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/parsers/language_text.h"
#include "platform/values/text.h"

namespace {

constexpr int absent = media_field_absent;

// A parse of the line from a word on, up to `end`.
struct attempt_t {
    parse_context_c& ctx;
    const lex_token_c& word;
    const char* end = nullptr;
    fixed_string_c err = {};

    bool ended_during_help() const { return ctx.help_mode && *end == '\0'; }

    int refuse(const char* message) const
    {
        ctx.error(word, static_cast<unsigned>(end - word.position), "%s", message);
        return 0;
    }

    // False, after the error, when the parser's result cannot stand.
    bool stands(int result) const
    {
        if (result == media_parse_error)
            return refuse(err.c_str());
        if (result != media_parse_complete && !ended_during_help())
            return refuse("% Incomplete interface specification");
        return true;
    }

    void move_match_end() const
    {
        if (end > word.position + word.view().size())
            ctx.match_end = end;
    }
};

std::string range_spelling(const if_range_t& range)
{
    std::string text = qel_media_to_str(static_cast<unsigned char>(range.media));
    const auto append = [&](const char* separator, int low, int high, int max) {
        if (low == absent)
            return;
        fixed_string_c part;
        format_range_part(part, low, high, max);
        text.append(separator).append(part.view());
    };
    append("", range.line_card_low, range.line_card_high, media_max_line_card);
    append(range.line_card_low == absent ? "" : "/", range.port_low, range.port_high,
           intf_port_max(range.media));
    append(range.port_low == absent ? "" : ".", range.subif_low, range.subif_high,
           media_max_logical);
    return text;
}

// "vlan 10" becomes "vlan10".
std::string without_first_gap(std::string_view text)
{
    const std::string_view head = str_first_word(text);
    const std::string_view rest = text.substr(head.size());
    return std::string(head).append(rest.substr(str_span(rest, is_space)));
}

// The candidates for a text of which `fields` were read.
struct media_help_t {
    help_label_ptrs_c& labels;
    const if_range_t& fields;
    std::string_view text;
    char last; // the last character read
    bool ranges;
    uint64_t named_mask; // the media whose names are offered

    void add(std::string_view name, const char* help) const
    {
        add_interface_help(labels, name, help, false);
    }
    void bounds(const char* help, int max) const { add(text_format("<%d-%d>", 0, max), help); }

    void field_start(const char* help, int max) const
    {
        bounds(help, max);
        if (ranges)
            add("*", "Enter '*' for entire range");
    }

    // Within a field; `next` is the separator that may end it, if there is one.
    void in_field(const char* help, int max, int low, int high, const char* next) const
    {
        if (high != media_field_all && std::max(low, high) <= max)
            bounds(help, max);
        if (ranges && high == absent && last != '-')
            add("-", "Enter '-' to create a range");
        if (next && last != '-')
            add(next, "");
    }

    void names() const
    {
        for (unsigned char media = 1; media < media_type_count; ++media)
            if ((media_to_mask(media) & named_mask) &&
                cli_strnstr(media_name_of(text), qel_media_to_str(media)))
                add_interface_help(labels, qel_media_to_str(media), "", true);
    }

    void first_field() const
    {
        switch (media_layout(fields.media)) {
        case media_layout_t::virtual_number:
            return field_start("Virtual interface number", media_max_logical);
        case media_layout_t::management_port:
            return field_start("Management Ethernet interface number",
                               ranges ? intf_port_max(fields.media) : 1);
        case media_layout_t::card_and_port:
            return field_start("Line card", media_max_line_card);
        }
    }

    void offer() const
    {
        const int port_max = intf_port_max(fields.media);
        if (fields.subif_high == media_field_all) {
            add("' '", "Token complete, enter space to continue");
        } else if (fields.subif_low != absent) {
            in_field(fields.port_low == absent ? "Virtual interface number" : "Sub-interface",
                     media_max_logical, fields.subif_low, fields.subif_high, nullptr);
        } else if (fields.port_low != absent) {
            if (last == '.')
                field_start("Sub-interface", media_max_logical);
            else
                in_field("Port", port_max, fields.port_low, fields.port_high,
                         media_has_sub_interfaces(fields.media) ? "." : nullptr);
        } else if (fields.line_card_low != absent) {
            if (last == '/')
                field_start("Port", port_max);
            else
                in_field("Line card", media_max_line_card, fields.line_card_low,
                         fields.line_card_high, "/");
        } else {
            if (fields.media != absent)
                first_field();
            if (fields.media == absent || !is_space(last))
                names();
        }
    }
};

char last_read(const char* text, const char* end)
{
    return end > text ? end[-1] : '\0';
}

} // namespace

int interface_range_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                           tlv_c* tlv)
{
    attempt_t attempt{ctx, word};
    if_range_t range;
    if (!attempt.stands(parse_interface_range(word.position, attempt.end, &range, attempt.err, 1)))
        return 0;
    attempt.move_match_end();
    if (tlv && !attempt.ended_during_help())
        tlv->set_record(tlv_type::interface_name_range, node.name, range, range_spelling(range));
    return 1;
}

int interface_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                     tlv_c* tlv)
{
    const auto* data = node.data_as<interface_token_data_c>();
    if (!data)
        return 0;
    attempt_t attempt{ctx, word};
    intf_entry_t entry;
    if (!attempt.stands(parse_interface_entry(word.position, &attempt.end, &entry, data->media_mask,
                                              attempt.err)))
        return 0;
    if (entry.media == absent)
        return attempt.ended_during_help();
    if (data->media_type != interface_token_data_c::any_media && data->media_type != entry.media)
        return attempt.refuse("% Invalid media type");

    const std::string name = without_first_gap({word.position, attempt.end});
    if (data->must_exist && !attempt.ended_during_help() && im_get_if_by_name(name.c_str()) == 0) {
        ctx.error(word, 0, "%% Invalid interface, interface must exist");
        return 0;
    }
    attempt.move_match_end();
    if (tlv && !attempt.ended_during_help()) {
        qel_intf_t_ value{};
        set_text_field(value.name, name);
        value.ifindex = if_index_from_name(name);
        value.type_mask = media_to_mask(static_cast<unsigned>(entry.media));
        tlv->set_record(tlv_type::interface, node.name, value, name);
    }
    return 1;
}

void interface_range_token_handler_c::add_help(token_data_c*, const char* prefix,
                                               help_label_ptrs_c& labels)
{
    constexpr uint64_t unlisted = if_mask::null | if_mask::tunnel | if_mask::ethernet;
    const char* text = str_eatspaces(prefix);
    const char* end = text;
    if_range_t fields;
    fixed_string_c err;
    parse_interface_range(text, end, &fields, err, 0);
    media_help_t{labels, fields, text, last_read(text, end), true, media_range_mask & ~unlisted}
        .offer();
}

void interface_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                         help_label_ptrs_c& labels)
{
    const auto& token = *static_cast<const interface_token_data_c*>(data);
    const char* text = str_eatspaces(prefix);
    const char* end = text;
    intf_entry_t entry;
    fixed_string_c err;
    parse_interface_entry(text, &end, &entry, token.media_mask, err);

    const if_range_t fields{entry.media, entry.line_card, absent,        absent, absent,
                            entry.port,  absent,          entry.logical, absent};
    const bool any_media = token.media_type == interface_token_data_c::any_media;
    const uint64_t wanted =
        any_media ? if_mask::all : media_to_mask(static_cast<unsigned>(token.media_type));
    media_help_t{labels, fields, text, last_read(text, end), false, token.media_mask & wanted}
        .offer();
}
