// Calls into the user libraries that definitions name (see qel/user_library.h).
//
// A function text is "function/library". Each call opens the library and closes it again. When the
// library or the function cannot be found, the call says so on standard output and gives 0 or null.
#pragma once

#include "qel/user_library.h"

#include <memory>
#include <string_view>

/// Non-zero when the keyword is available.
int call_keyword_def_get(const char* function_text, void* handle, const char* word);

/// 1 when the library filled `definition`.
int call_enum_def_get(const char* function_text, void* handle, const char* word,
                      cmd_dyn_enum_def_s* definition);

/// Non-zero when the library filled `bounds`.
int call_integer_minmax_get(const char* function_text, void* handle, const char* word,
                            cmd_integer_minmax_s* bounds);

/// A help text for the caller to free, or null.
char* call_integer_dynamic_help_get(const char* function_text, void* handle, const char* word);

struct userdef_deleter_t {
    void operator()(cmd_userdef_match_s* match) const;
    void operator()(cmd_userdef_help_s* list) const;
};
using userdef_match_ptr = std::unique_ptr<cmd_userdef_match_s, userdef_deleter_t>;
using userdef_help_ptr = std::unique_ptr<cmd_userdef_help_s, userdef_deleter_t>;

userdef_match_ptr call_userdef_match(void* handle, const char* word, const char* function,
                                     const char* library, bool last_word, const char* label);
userdef_help_ptr call_userdef_help(void* handle, const char* prefix, const char* function,
                                   const char* library, const char* label, const char* help);

/// Whether the function is one of those that are also given the token's label.
bool userdef_takes_label(std::string_view function, std::string_view library);

/// Closes a library from dlopen; `name` is for the message when that fails.
void clip_close_user_library(void* library, const char* name);
