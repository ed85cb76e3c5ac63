#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/text_handlers.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/typed_password.h"

#include <utility>

namespace {

constexpr char too_long_message[] = "%% Password exceeded max length of (%d)\n";

struct encoding_t {
    int32_t type;
    const char* announced; ///< in the list of types
    const char* explained; ///< after its digit
    const char* malformed;
};

constexpr encoding_t encodings[] = {
    {password_type::clear, "an UNENCRYPTED", "UNENCRYPTED (cleartext) password",
     "%% Invalid trailing space"},
    {password_type::des3, "an 3DES ENCRYPTED", "3DES ENCRYPTED password", "%% Invalid 3des string"},
    {password_type::md5, "an MD5 ENCRYPTED", "MD5 ENCRYPTED password", "%% Invalid md5 string"},
    {password_type::type7, "a Dorix type 7  ENCRYPTED", "Dorix type 7 ENCRYPTED password",
     "%% Invalid type 7 string"},
};

const encoding_t* encoding_of(int32_t type)
{
    const auto found = std::ranges::find(encodings, type, &encoding_t::type);
    return found == std::end(encodings) ? nullptr : found;
}

password_syntax_t syntax_of(const password_token_data_c& data, bool helping)
{
    return {.helping = helping,
            .reversible = (data.options & password_option::reversible) != 0,
            .space_delimited = (data.options & password_option::space_delim) != 0};
}

/// In "enable secret lev" the last word is the keyword "level", not somebody's password.
bool abbreviates_level_keyword(const word_match_t& match)
{
    const auto has_keyword = [&](const char* label) {
        return match.ctx.current_step
                   ? match.ctx.current_step->find_in_path(tlv_type::keyword, label) != nullptr
                   : match.ctx.has_keyword(label);
    };
    return !match.text().empty() && cli_strnstr(match.text(), "level") && has_keyword("enable") &&
           has_keyword("secret") && !has_keyword("level");
}

int refuse_malformed(const word_match_t& match, const password_token_data_c& data,
                     const password_value_t& password, size_t offset)
{
    if (!password_type_fits(password.type, password.reversible))
        return match.refuse(0, "%% Invalid encryption type");
    if (password.too_long)
        return match.refuse(offset, too_long_message, data.max_length);
    if (!password.text[0])
        return match.refuse(offset, "%% Missing password");
    const encoding_t* encoding = encoding_of(password.type);
    return encoding ? match.refuse(offset, encoding->malformed) : match.refuse(offset);
}

} // namespace

int password_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                    tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    if (!node.data || abbreviates_level_keyword(match))
        return 0;
    const auto& data = *node.data_as<password_token_data_c>();
    const password_syntax_t syntax = syntax_of(data, ctx.help_mode);
    const std::string_view rest = match.rest();
    password_value_t password;
    const parse_result_t result = str_parse_password(rest, syntax, password);
    if (result.invalid())
        return refuse_malformed(match, data, password, result.stop);

    const std::string_view text = password.text;
    if (!password_is_encrypted(password.type)) {
        size_t length = text.size();
        if (syntax.space_delimited && str_is_quote(password.text[0])) {
            if (length < 2 || text.back() != text.front())
                return match.refuse(rest.size() - 1, "%% Missing closing quote\n");
            length -= 2;
            if (length == 0)
                return match.refuse(rest.size() - 1, "%% Missing password");
        }
        if ((syntax.space_delimited || syntax.reversible) &&
            std::cmp_greater(length, data.max_length))
            return match.refuse(result.stop + data.max_length, too_long_message, data.max_length);
    }

    match.resume_after(syntax.space_delimited ? result.stop + text.size() : rest.size());
    return result.complete() ? match.accept(tlv_type::password, password) : 1;
}

void password_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                        help_label_ptrs_c& labels)
{
    const password_syntax_t syntax = syntax_of(static_cast<password_token_data_c&>(*data), true);
    password_value_t password;
    if (!str_parse_password(prefix, syntax, password).beginning())
        return;
    const auto add = [&](const std::string& help, const std::string& name) {
        labels.add(help.c_str(), name.c_str(), false, true);
    };
    const char* const placeholder = syntax.space_delimited ? "WORD" : "LINE";
    const char* const may_end = syntax.space_delimited ? "" : " <CR>";

    if (const encoding_t* typed = encoding_of(password.type)) {
        if (!password.text[0])
            add(prefix[1] ? typed->explained : may_end,
                text_format("%d %s", typed->type, placeholder));
    } else if (password.text[0]) {
        add(may_end, placeholder);
    } else {
        fixed_string_c subject(data->help.c_str());
        subject.lower();
        for (const encoding_t& encoding : encodings)
            if (password_type_fits(encoding.type, syntax.reversible))
                add(text_format("Specifies %s %s will follow", encoding.announced, subject.c_str()),
                    std::to_string(encoding.type));
        add(text_format("The UNENCRYPTED (cleartext) %s", subject.c_str()), placeholder);
    }
}
