/*
 * Turns parsed arguments back into command text in three forms: plain, for storing and for logs.
 * The forms share one word-joining loop and differ in the callback that writes each argument. The
 * storing form may also rewrite the arguments, since a clear password is encrypted in place before
 * its text is taken. Two further helpers work on raw lines, where no parsed arguments tell which
 * word is secret.
 */
#include "cli_private/running_config/line_expansion.h"

#include "cli_private/common/attributes.h"
#include "platform/aaa/password.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"
#include "platform/values/token_values.h"

#include <utility>

namespace {

constexpr size_t max_logged_text = 510;

/// Appends what `write` makes of each argument, with a blank between them.
template <typename Write>
void append_words(std::string& out, const tlv_ptrs_c& args, Write write)
{
    bool first = true;
    for (tlv_c* arg : args) {
        // True on the first pass only, so the blank goes between words. Text already in `out` gets
        // none, and a caller that appends brings its own separator.
        if (!std::exchange(first, false))
            out += ' ';
        write(*arg);
    }
}

// In a record, ";" separates the commands.
void append_escaped(std::string& out, std::string_view text)
{
    // The cap counts from what `out` already holds, so it bounds this one text with its added
    // backslashes, not the whole line.
    const size_t limit = out.size() + max_logged_text;
    char previous = '\0';
    for (const char c : text) {
        // `a;b` becomes `a\;b`, while a text that already has `a\;b` is left as it is.
        if (c == ';' && previous != '\\')
            out += '\\';
        out += previous = c;
    }
    out.resize(std::min(out.size(), limit));
}

std::string_view unquoted(std::string_view text)
{
    // The size test keeps a lone quote from being taken as both ends.
    const bool quoted =
        text.size() >= 2 && text.front() == text.back() && (text[0] == '"' || text[0] == '\'');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

void encrypt(tlv_c& arg)
{
    password_value_t password = *arg.as<password_value_t>();
    std::optional<std::string> encoded;
    if (password.reversible) {
        encoded = dreft_crypt(get_text_field(password.text));
    } else {
        uint32_t salt = 0;
        dreft_random(&salt, sizeof salt);
        encoded = dreft_crypt_with_salt(unquoted(get_text_field(password.text)), salt);
    }
    // On failure the argument keeps its clear type, which is how the caller learns to set
    // `clear_left`.
    if (!encoded)
        return;
    password.type = password.reversible ? DREFT_CRYPT_REVERSIBLE : DREFT_CRYPT_HASHED;
    set_text_field(password.text, *encoded);
    arg.replace_val(&password, sizeof password);
}

} // namespace

bool cli_is_secret(const tlv_c& arg)
{
    return arg.type == tlv_type::password || (arg.flags & token_flag::obfuscate_log) != 0;
}

bool cli_has_secret(const tlv_ptrs_c& args)
{
    return std::ranges::any_of(args, [](const tlv_c* arg) { return cli_is_secret(*arg); });
}

void cli_expand_command_line(std::string& out, const tlv_ptrs_c& args)
{
    out.clear();
    append_words(out, args, [&](const tlv_c& arg) { out += arg.to_string(); });
}

void cli_expand_command_line(std::string& out, tlv_ptrs_c& args, unsigned crypt,
                             unsigned& clear_left)
{
    out.clear();
    clear_left = 0;
    append_words(out, args, [&](tlv_c& arg) {
        if (arg.type != tlv_type::password || !arg.as<password_value_t>()) {
            out += arg.to_string();
            return;
        }
        if (crypt && arg.as<password_value_t>()->type == password_type::clear)
            encrypt(arg);
        // Read again because `encrypt` replaces the argument's value; type and text must both come
        // from the new one.
        const password_value_t& password = *arg.as<password_value_t>();
        if (password.type == password_type::clear)
            clear_left = 1;
        out.append(std::to_string(password.type)).append(" ").append(get_text_field(password.text));
    });
}

void cli_expand_command_line_log(std::string& out, const tlv_ptrs_c& args, unsigned mask)
{
    if (!mask)
        return cli_expand_command_line(out, args);
    out.clear();
    cli_append_command_line_log(out, args);
}

void cli_append_command_line_log(std::string& out, const tlv_ptrs_c& args)
{
    append_words(out, args, [&](const tlv_c& arg) {
        // Tested before the type, so a text argument flagged for hiding is masked rather than
        // escaped.
        if (cli_is_secret(arg))
            out += CLI_MASK;
        else if (arg.type == tlv_type::text)
            append_escaped(out, arg.to_string());
        else
            out += arg.to_string();
    });
}

std::string cli_first_word(std::string_view line)
{
    line = text_trim(line);
    // Without a space the search ends at the end of the line, and the whole line is the word.
    return {line.begin(), std::ranges::find_if(line, is_space)};
}

std::string cli_mask_password_words(std::string_view line)
{
    // What the next word is taken for. `password 7 abc` gives ` password 7 ********`, and
    // `password abc` gives ` password ********`.
    enum { plain, type_or_password, password } next = plain;
    std::string masked;
    for (const std::string_view word : text_split(line, " ")) {
        masked += ' ';
        if (next == plain) {
            masked += word;
            next = word.starts_with("password") ? type_or_password : plain;
        } else if (next == type_or_password && word.size() == 1) {
            masked += word;
            next = password;
        } else {
            masked += CLI_MASK;
            next = plain;
        }
    }
    return masked;
}
