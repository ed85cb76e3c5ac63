#include "cli_private/tokens/addresses/system_id_handlers.h"

#include "cli_private/tokens/word_match.h"
#include "platform/parsers/language_text.h"
#include "platform/values/address_values.h"

namespace {

constexpr size_t id_size = system_id_value_t::id_size;

/// Packs the hexadecimal digits of a text in pairs, passing over its dots; gives the byte count.
uint32_t pack_digits(std::string_view text, uint8_t* bytes)
{
    uint32_t digits = 0;
    for (const char c : text) {
        if (c == '.')
            continue;
        uint8_t& byte = bytes[digits++ / 2];
        byte = static_cast<uint8_t>(byte << 4 | str_hex_digit(c));
    }
    return digits / 2;
}

/// Moves `at` over up to two hexadecimal digits; true, with the byte set, when there were two.
bool read_byte(std::string_view text, size_t& at, uint8_t& byte)
{
    const std::string_view digits = text.substr(at, str_span(text.substr(at, 2), str_is_hex_digit));
    at += digits.size();
    return pack_digits(digits, &byte) == 1;
}

bool skip(std::string_view text, size_t& at, char expected)
{
    const bool found = at < text.size() && text[at] == expected;
    at += found;
    return found;
}

bool may_become_name(const word_match_t& match)
{
    unsigned offset = 0;
    return match.ctx.last_word && clip_check_reserved_chars(match.text(), &offset);
}

/// Adds the system, an id or a name, to what `value` holds already and accepts the word.
int accept_with_system(const word_match_t& match, tlv_type type, std::string_view system,
                       system_id_value_t value)
{
    if (unsigned offset = 0; !clip_parse_sysid(system, value.bytes, &offset)) {
        const auto refuse = [&](size_t at) {
            return match.refuse(at, "%% Invalid sid %s", match.word.text);
        };
        if (!clip_check_reserved_chars(system, &offset) || system.empty())
            return refuse(offset);
        if (system.size() > system_id_value_t::max_name)
            return refuse(system_id_value_t::max_name);
        system.copy(value.name, system.size());
    }
    return match.accept(type, value, match.text());
}

/// The dotted groups of an entity title, as far as they are well formed.
struct title_shape_t {
    size_t stop = 0;
    size_t dots = 0;
    size_t last_group = 0; ///< its digits
};

title_shape_t scan_title(std::string_view text)
{
    constexpr size_t max_dots = 10;
    title_shape_t shape;
    for (; shape.stop < text.size(); ++shape.stop) {
        if (str_is_hex_digit(text[shape.stop])) {
            ++shape.last_group;
        } else if (text[shape.stop] == '.' && shape.last_group == (shape.dots == 0 ? 2 : 4) &&
                   shape.dots < max_dots) {
            ++shape.dots;
            shape.last_group = 0;
        } else {
            break;
        }
    }
    return shape;
}

} // namespace

const char* eatspaces(const char* text)
{
    return str_eatspaces(text);
}

int clip_check_reserved_chars(std::string_view text, unsigned* offset)
{
    const size_t at = text.find_first_of("~!@#$%^&*()+{}=,");
    *offset = at == text.npos ? 0 : static_cast<unsigned>(at);
    return at == text.npos;
}

int clip_parse_sysid(std::string_view text, uint8_t* id, unsigned* offset)
{
    constexpr std::string_view shape = "xxxx.xxxx.xxxx";
    size_t at = 0;
    while (at < text.size() && at < shape.size() &&
           (shape[at] == '.' ? text[at] == '.' : str_is_hex_digit(text[at])))
        ++at;
    *offset = static_cast<unsigned>(at);
    return at == shape.size() && at == text.size() && pack_digits(text, id) == id_size;
}

int sid_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    return may_become_name(match) || accept_with_system(match, tlv_type::sid, word.view(), {});
}

int nid_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    if (may_become_name(match))
        return 1;
    const std::string_view text = word.view();
    const size_t dot = text.rfind('.');
    if (dot == text.npos)
        return match.refuse(text.size(), "%% Invalid NID, must end with two hex digits");

    system_id_value_t value;
    if (size_t at = dot + 1; !read_byte(text, at, value.bytes[id_size]) || at < text.size())
        return match.refuse(at, "%% Invalid NID");
    return accept_with_system(match, tlv_type::nid, text.substr(0, dot), value);
}

int lid_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    const std::string_view text = word.view();
    const bool allow_wild = node.data && node.data_as<lid_token_data_c>()->allow_wild;
    if (ctx.last_word)
        return allow_wild || text.find('*') == text.npos;
    const size_t dot = text.rfind('.');
    if (dot == text.npos)
        return match.refuse(text.size());

    system_id_value_t value{.count = id_size};
    size_t at = dot + 1;
    // Nothing but a wildcard may follow a wildcard.
    const auto read_link_byte = [&](size_t index) {
        if (allow_wild && skip(text, at, '*'))
            return true;
        return value.count++ == index && read_byte(text, at, value.bytes[index]);
    };
    if (!read_link_byte(id_size) || !skip(text, at, '-') || !read_link_byte(id_size + 1) ||
        at < text.size())
        return match.refuse(at);
    return accept_with_system(match, tlv_type::lid, text.substr(0, dot), value);
}

int net_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    constexpr size_t min_dots = 4;
    const word_match_t match{ctx, node, word, tlv};
    const std::string_view text = word.view();
    const title_shape_t shape = scan_title(text);
    if (shape.stop < text.size() || (!ctx.last_word && shape.dots < min_dots))
        return match.refuse(shape.stop);
    if (shape.dots > 0 && shape.last_group > 4)
        return match.refuse(text.size() - shape.last_group + 4);
    if (ctx.last_word)
        return 1;
    if (shape.last_group != 2 && shape.last_group != 4)
        return match.refuse(0);

    system_id_value_t value;
    value.count = pack_digits(text, value.bytes);
    if (value.bytes[value.count - 1] != 0)
        return match.refuse(text.size() - 2, "Last byte in NET must be zero");
    return match.accept(tlv_type::net, value, text);
}
