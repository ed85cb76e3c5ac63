// Checks that a path stays inside the root of its scheme. Every function returns 0 or -1.
#pragma once

#include <cstddef>

// The components of a path, after "." and "..".
struct tirel_dir_stack_t {
    static constexpr int capacity = 16;

    char dirs[capacity][64];
    int count;
};

extern "C" {

int tirel_dir_stack_build(const char* path, tirel_dir_stack_t* stack);
// Ignores ".", pops for "..", and pushes anything else.
int tirel_dir_stack_add(tirel_dir_stack_t* stack, const char* component);
int tirel_dir_stack_push(tirel_dir_stack_t* stack, const char* component);
int tirel_dir_stack_pop(tirel_dir_stack_t* stack);
// 0 when the first `n` components are the same.
int tirel_dir_stack_ncmp(const tirel_dir_stack_t* a, const tirel_dir_stack_t* b, int n);

int tirel_path_sanity_check(const char* path, const char* root);

// Also checks the length and the characters. Without a scheme, `path` is relative to the current
// directory.
int tirel_uri_path_check(const char* scheme, const char* path);

// What follows `base` in `path`, when `path` is `base` or below it and the rest fits `size`.
int tirel_uri_get_relative_path(char* out, size_t size, const char* path, const char* base);
}
