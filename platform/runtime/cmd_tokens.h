// Helps for those who supply the values of a token: run-time strings that the CLI server keeps, and
// user-defined tokens that are a list of names.
#pragma once

#include "qel/user_library.h"

#ifdef __cplusplus
extern "C" {
#endif

// Each changes the run-time token `name` and returns 0 or a result code. A help text may be null.
int cmd_dynamic_string_add(const char* name, const char* value, const char* help);
int cmd_dynamic_string_add_with_help(const char* name, const char* value, const char* help);
int cmd_dynamic_string_rem(const char* name, const char* value);
// Changes that only one configuration session sees, until it commits them.
int cmd_dynamic_string_add_session(const char* session, const char* name, const char* value,
                                   const char* help);
int cmd_dynamic_string_rem_session(const char* session, const char* name, const char* value);
int cmd_dynamic_string_commit_session(const char* session, const char* name);
int cmd_dynamic_string_abort_session(const char* session, const char* name);

/// A table of these ends with an entry without a name.
typedef struct cmd_enum_entry_t {
    const char* name;
    int32_t number;
    const char* help;
} cmd_enum_entry_t;

/// What a matched name gives the command.
typedef enum cmd_enum_value_t { CMD_ENUM_NUMBER = 0, CMD_ENUM_NAME = 2 } cmd_enum_value_t;

/// The answers of a user-defined token's help and match functions. A word matches the entry that it
/// spells, or unless `whole_names` is set the only one that it begins.
cmd_userdef_help_s* cmd_enum_help(const cmd_enum_entry_t* entries, const char* word);
cmd_userdef_match_s* cmd_enum_match_extended(const cmd_enum_entry_t* entries, const char* word,
                                             int whole_names, cmd_enum_value_t value);

#ifdef __cplusplus
}
#endif
