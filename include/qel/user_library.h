/* For libraries that decide, while a line is typed, what a token accepts.
 *
 * A definition names a function and a library: `dynamic FUNCTION/LIBRARY` on a keyword, an
 * enumeration or an integer, or `userdef <label> "help" FUNCTION LIBRARY`. The shell opens
 * libLIBRARY.so in its own process, calls the symbol given below, and closes it again.
 *
 * `handle` holds the arguments before the word, those of the enclosing modes first; it is valid
 * until the function returns. `word` is the word so far and never null. Whatever a function
 * returns by pointer comes from malloc, and the shell frees it. See examples/user_library. */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Keywords: LIBRARY_FUNCTION_def_get. Returning 0 makes the keyword unavailable too. */
typedef struct cmd_dyn_keyword_def_s {
    uint32_t reserved;
    int32_t available; /* 1 on entry */
} cmd_dyn_keyword_def_s;

typedef int cmd_keyword_def_get_t(void* handle, const char* word, cmd_dyn_keyword_def_s* status);

/* Enumerations: LIBRARY_FUNCTION_def_get lists the values of the items that apply. Returning 0
 * leaves all the items of the definition in force. */
enum { CMD_DYN_ENUM_MAX_VALUES = 256 };

typedef struct cmd_dyn_enum_def_s {
    uint32_t reserved;
    uint32_t count; /* 0 on entry */
    int32_t values[CMD_DYN_ENUM_MAX_VALUES];
} cmd_dyn_enum_def_s;

typedef int cmd_enum_def_get_t(void* handle, const char* word, cmd_dyn_enum_def_s* definition);

/* Integers: LIBRARY_FUNCTION_range_get is given the bounds of the definition, which stay in force
 * when it returns 0. LIBRARY_FUNCTION_help_get returns the help text, or null to keep it. */
typedef struct cmd_integer_minmax_s {
    int32_t min;
    int32_t max;
} cmd_integer_minmax_s;

typedef int cmd_integer_range_get_t(void* handle, const char* word, cmd_integer_minmax_s* bounds);
typedef char* cmd_integer_help_get_t(void* handle, const char* word);

/* User-defined tokens: LIBRARY_FUNCTION_match and LIBRARY_FUNCTION_help. */
enum { CMD_USERDEF_VALUE_AS_IS = 1 };
enum { CMD_USERDEF_ERROR = -1, CMD_USERDEF_NO_MATCH = 0, CMD_USERDEF_MATCH = 1 };

typedef struct cmd_userdef_match_s {
    uint32_t kind;   /* unless CMD_USERDEF_VALUE_AS_IS, the argument's length counts its header */
    uint32_t length; /* of `value` */
    void* value;     /* what the component receives; may be null when the word is refused */
    char* text;      /* the word as the configuration shows it; may be null */
    char* error;     /* why the word is refused; may be null */
    int32_t status;  /* one of the above, or the number of candidates of an ambiguous word */
    uint32_t error_position; /* within the word */
} cmd_userdef_match_s;

typedef struct cmd_userdef_help_s {
    char* name;
    char* help;
    struct cmd_userdef_help_s* next;
} cmd_userdef_help_s;

/* `last_word` is true while the word is still being typed. Null refuses the word. */
typedef cmd_userdef_match_s* cmd_userdef_match_t(void* handle, const char* word, bool last_word);
typedef cmd_userdef_help_s* cmd_userdef_help_t(void* handle, const char* word);

/* The functions "app_name" and "app_ver" of the library "vantucli" serve many tokens, and are also
 * told which one is meant. */
typedef cmd_userdef_match_s* cmd_userdef_labelled_match_t(void* handle, const char* word,
                                                          bool last_word, const char* label);
typedef cmd_userdef_help_s* cmd_userdef_labelled_help_t(void* handle, const char* word,
                                                        const char* label, const char* help);

#ifdef __cplusplus
}
#endif
