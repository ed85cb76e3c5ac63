#pragma once

#include "platform/parsers/parse_result.h"
#include "platform/values/token_values.h"

#include <string_view>

struct password_syntax_t {
    bool helping = false;         ///< the line is still being typed
    bool reversible = false;      ///< type 3 is allowed and type 5 is not, or else the reverse
    bool space_delimited = false; ///< the password is one word, perhaps quoted, not a whole line
};

/// Reads `[TYPE] TEXT` at the start of a line, where TYPE is one of the digits 0, 3, 5 and 7.
/// Without a type the text is in clear, and so is a lone digit at the end of a finished line.
///
/// `stop` is where TEXT begins, unless the fault lies inside it. An unclosed quote makes the rest
/// of the line the text. While helping, a password that reaches the end of the line is a
/// beginning, and its type is `password_type::none` unless one was typed.
parse_result_t str_parse_password(std::string_view line, password_syntax_t syntax,
                                  password_value_t& password);
