// Opening the modules that hold handlers, verification functions and completion hooks.
#pragma once

#include <memory>
#include <string>

struct dlopen_list_t {
    dlopen_list_t* next;
    char name[100];
    void* handle;
};

// The libraries that find_dlopen_handle has opened, oldest first. They are never closed.
extern dlopen_list_t* dlopen_list_head;

extern "C" {

// Null, after a message, when the file cannot be opened.
void* tirel_lib_open(const char* file);
void tirel_lib_close(void* library);

// Opens a file once per process. Null, without a message, when it cannot be opened.
void* find_dlopen_handle(const char* file);

// The function's address; null for a name that is no identifier, and, after a message, for one
// that is empty or not there.
void* tirel_get_eol_symbol(void* library, const char* name);
}

// "lib%s.so"
std::string tirel_module_file(const char* module);

struct library_closer_t {
    void operator()(void* library) const { tirel_lib_close(library); }
};
using library_ptr = std::unique_ptr<void, library_closer_t>;
