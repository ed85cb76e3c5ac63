// Rebuilds the text of a parsed command from its arguments, with every word in full. Each function
// replaces what `out` held.
#pragma once

#include <string>
#include <string_view>

class tlv_c;
class tlv_ptrs_c;

/// What stands for a secret.
constexpr std::string_view CLI_MASK = "********";

/// Whether an argument is a password, or is to be hidden in logs.
bool cli_is_secret(const tlv_c& arg);
bool cli_has_secret(const tlv_ptrs_c& args);

/// The plain form.
void cli_expand_command_line(std::string& out, const tlv_ptrs_c& args);

/// The form to be stored. With `crypt`, clear passwords are encrypted, in `args` too. `clear_left`
/// becomes 1 when one stays clear, as it does in a process that cannot read the key.
void cli_expand_command_line(std::string& out, tlv_ptrs_c& args, unsigned crypt,
                             unsigned& clear_left);

/// With `mask`, the form for logs: secrets are masked and a ";" in a text is escaped.
void cli_expand_command_line_log(std::string& out, const tlv_ptrs_c& args, unsigned mask);
/// That form, appended.
void cli_append_command_line_log(std::string& out, const tlv_ptrs_c& args);

/// The first word of a line: all that may be logged of a line whose secrets cannot be told.
std::string cli_first_word(std::string_view line);

/// The words of a line, each behind one blank, with the word after "password" masked. A single
/// character there is an encryption type, and the word after it is masked.
std::string cli_mask_password_words(std::string_view line);
