#include "cli_tirel/handlers/libraries.h"

#include "platform/log/debug.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <new>

#include <dlfcn.h>

dlopen_list_t* dlopen_list_head;

namespace {

void* open_module(const char* file)
{
    return dlopen(cli_module_path(file).c_str(), RTLD_LAZY);
}

} // namespace

std::string tirel_module_file(const char* module)
{
    return text_format("lib%s.so", module);
}

void* tirel_lib_open(const char* file)
{
    void* library = open_module(file);
    if (!library) {
        std::puts("\n Stub Library could not be opened");
        std::printf(" *** %s ***\n", dlerror());
    }
    return library;
}

void tirel_lib_close(void* library)
{
    if (library && dlclose(library) != 0) {
        const char* error = dlerror();
        CLI_TRACE(trace_bit::handlers, "Error closing library %s", error);
    }
}

void* find_dlopen_handle(const char* file)
{
    dlopen_list_t** link = &dlopen_list_head;
    for (; *link; link = &(*link)->next)
        if (std::strcmp((*link)->name, file) == 0)
            return (*link)->handle;

    library_ptr library(open_module(file));
    if (!library || !(*link = new (std::nothrow) dlopen_list_t{}))
        return nullptr;
    set_text_field((*link)->name, file);
    return (*link)->handle = library.release();
}

void* tirel_get_eol_symbol(void* library, const char* name)
{
    const std::string_view text = name ? name : "";
    if (!std::ranges::all_of(text,
                             [](char c) { return is_letter(c) || is_digit(c) || c == '_'; })) {
        CLI_TRACE(trace_bit::handlers, "Function contains invalid chars...");
        return nullptr;
    }
    if (text.empty()) {
        std::puts("\n *** Null EOL function ***");
        return nullptr;
    }
    dlerror();
    void* function = dlsym(library, name);
    if (const char* error = dlerror()) {
        std::printf("\nInternal error(%s)\n", error);
        return nullptr;
    }
    return function;
}
