// Asks a component for the values of a token that only it knows.
#pragma once

#include "qel/completion.h"

#include <memory>

struct dynamic_str_hook_t {
    int subtype; // of the dynamic-string token; negative
    const char* function;
    const char* library;
};

// Row 0 is empty.
extern const dynamic_str_hook_t dynamic_str_hooks_table[16];

extern "C" {

// The hook's values, or an empty list when there is no hook or it fails in any way. Null only when
// not even that can be allocated.
qel_completions_t* tirel_dynamic_str_get_entries(param_info_cpp_* block, const char* text,
                                                 int subtype);
void tirel_dynamic_str_free_entries(qel_completions_t* completions);

// The row of a subtype, or -1.
int tirel_dynamic_str_find_completion_hook(int subtype);
// 0 when every entry and value that the count promises is there, else -1.
int qel_completions_t_sanity_check(const qel_completions_t* completions);
}

struct completions_deleter_t {
    void operator()(qel_completions_t* list) const { tirel_dynamic_str_free_entries(list); }
};
using completions_ptr = std::unique_ptr<qel_completions_t, completions_deleter_t>;
