// The layer's allocation and copying helpers. Failed allocations are reported on standard output.
#pragma once

#include <cstddef>

extern "C" {

// Zero-filled.
void* qel_malloc(size_t size);
// On failure the old block stays valid.
void* qel_realloc(void* block, size_t size);
void qel_free(void* block);

// Null for null.
char* qel_strdup(const char* text);
// The text, null counting as empty, and one blank.
char* qel_strdup_with_space(const char* text);

// Copies at most size - 1 characters, null counting as empty, and always terminates.
void robust_strncpy(char* to, const char* from, size_t size);
}

template <size_t N>
void robust_strncpy(char (&to)[N], const char* from)
{
    robust_strncpy(to, from, N);
}
