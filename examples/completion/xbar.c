/* Completion hooks: libxbar.so lists the values of the token types xbar-str and xbar-drv. */
#include "qel/completion.h"

#include <stdlib.h>
#include <string.h>

typedef struct {
    const char* value;
    const char* help;
} candidate_t;

/* The shell frees whatever is returned, also when `error` is set. */
static qel_completions_t* list_of(const candidate_t* candidates, size_t count, const char* text)
{
    qel_completions_t* list = calloc(1, sizeof *list);
    if (!list)
        return NULL;
    list->completions = calloc(count, sizeof(completions_entry_t*));
    list->error = !list->completions;

    for (size_t i = 0; i < count && !list->error; ++i) {
        if (strncmp(candidates[i].value, text, strlen(text)) != 0)
            continue;
        completions_entry_t* entry = malloc(sizeof *entry);
        if (entry) {
            entry->value = strdup(candidates[i].value);
            entry->help = strdup(candidates[i].help);
            list->completions[list->count++] = entry;
        }
        list->error = !entry;
    }
    return list;
}

qel_completion_hook_t xbar_complete_name;
qel_completion_hook_t xbar_complete_driver;

qel_completions_t* xbar_complete_name(const char* text, param_info_cpp_* block)
{
    static const candidate_t crossbars[] = {
        {"fabric1", "First fabric module"},
        {"fabric2", "Second fabric module"},
        {"local", "The supervisor's own crossbar"},
    };
    (void)block; /* holds the arguments before the word, for hooks that depend on them */
    return list_of(crossbars, sizeof crossbars / sizeof *crossbars, text);
}

qel_completions_t* xbar_complete_driver(const char* text, param_info_cpp_* block)
{
    static const candidate_t drivers[] = {
        {"arbiter", "Grants access to the fabric"},
        {"serdes", "Drives the fabric's links"},
    };
    (void)block;
    return list_of(drivers, sizeof drivers / sizeof *drivers, text);
}
