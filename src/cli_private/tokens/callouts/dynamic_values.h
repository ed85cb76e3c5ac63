// What the `dynamic` option of a keyword, an enumeration or an integer finds out at run time.
// `text` is the word so far.
#pragma once

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/cli_token_data.h"

/// `function_text` is "$NAME" for a run-time keyword, or else names a user library's function.
bool keyword_dynamic_available(parse_context_c& ctx, const char* function_text, const char* text);

/// Adds to `out` those items of `data` that its library allows. False when it gave no answer.
bool enum_dynamic_range_get(parse_context_c& ctx, const char* text, const enum_token_data_c& data,
                            enum_token_data_c& out);

/// 1 when the library of `data` gave bounds: the record, which must be a copy of the node's, then
/// has them and is no longer dynamic.
int integer_dynamic_range_get(parse_context_c& ctx, pnode_c& node, const char* text,
                              integer_token_data_c* data);

/// The help text that the library of `data` gives, for the caller to free; or null.
char* integer_dynamic_help_get(parse_context_c& ctx, pnode_c& node, const char* text,
                               const integer_token_data_c* data);
