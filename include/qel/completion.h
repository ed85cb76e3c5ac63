/* For components that list the values of a token at run time.
 *
 * The shell calls a hook, in its own process, whenever such a token is matched, explained or
 * completed. `dynamic_str_hooks_table` names the module and the function for each kind of token.
 * See examples/completion. */
#pragma once

#include "qel/params.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct completions_entry_t {
    char* value;
    char* help; /* may be null */
} completions_entry_t;

/* The structure, the array, each entry and each text are separate blocks from malloc. The shell
 * frees them all. */
typedef struct qel_completions_t {
    uint32_t count;
    uint32_t error; /* non-zero: the hook failed, and its entries are ignored */
    completions_entry_t** completions;
} qel_completions_t;

/* `text` is the word so far; `block` holds the arguments before it. May return null. */
typedef qel_completions_t* qel_completion_hook_t(const char* text, param_info_cpp_* block);

#ifdef __cplusplus
}
#endif
