#include "cli_tirel/uri/dir_stack.h"

#include "cli_tirel/session/session.h"
#include "cli_tirel/session/trace.h"
#include "platform/uri/locations.h"
#include "platform/values/text.h"

namespace {

constexpr size_t max_path = 255;

bool is_path_character(char c)
{
    return is_letter(c) || is_digit(c) || std::string_view("_:\\./+-").find(c) != std::string::npos;
}

} // namespace

int tirel_dir_stack_push(tirel_dir_stack_t* stack, const char* component)
{
    if (stack->count == tirel_dir_stack_t::capacity)
        return -1;
    set_text_field(stack->dirs[stack->count++], component);
    return 0;
}

int tirel_dir_stack_pop(tirel_dir_stack_t* stack)
{
    if (stack->count == 0)
        return -1;
    --stack->count;
    return 0;
}

int tirel_dir_stack_add(tirel_dir_stack_t* stack, const char* component)
{
    const std::string_view name = component;
    if (name == ".")
        return 0;
    return name == ".." ? tirel_dir_stack_pop(stack) : tirel_dir_stack_push(stack, component);
}

int tirel_dir_stack_build(const char* path, tirel_dir_stack_t* stack)
{
    *stack = {};
    if (!path || std::strlen(path) > max_path)
        return -1;
    for (const std::string_view component : text_split(path, "/"))
        if (tirel_dir_stack_add(stack, std::string(component).c_str()) != 0)
            return -1;
    return 0;
}

int tirel_dir_stack_ncmp(const tirel_dir_stack_t* a, const tirel_dir_stack_t* b, int n)
{
    if (a->count < n || b->count < n)
        return -1;
    for (int i = 0; i < n; ++i)
        if (std::strcmp(a->dirs[i], b->dirs[i]) != 0)
            return -1;
    return 0;
}

int tirel_path_sanity_check(const char* path, const char* root)
{
    tirel_dir_stack_t path_stack;
    tirel_dir_stack_t root_stack;
    if (tirel_dir_stack_build(path, &path_stack) != 0)
        return -1;
    if (tirel_dir_stack_build(root, &root_stack) != 0) {
        TIREL_TRACE(errors, "Invalid path root = %s\n", root ? root : "");
        return -1;
    }
    return tirel_dir_stack_ncmp(&path_stack, &root_stack, root_stack.count);
}

int tirel_uri_path_check(const char* scheme, const char* path)
{
    const std::string_view text = path;
    if (text.size() >= max_path || !std::ranges::all_of(text, is_path_character))
        return -1;
    if (scheme)
        return tirel_path_sanity_check(path, "");
    return tirel_path_sanity_check(text_format("%s/%s", g_cli_current_dir, path).c_str(),
                                   uri_map_scheme_directory(g_cli_current_scheme));
}

int tirel_uri_get_relative_path(char* out, size_t size, const char* path, const char* base)
{
    std::string_view rest = path;
    std::string_view top = base;
    top.remove_suffix(top.ends_with('/'));
    if (!rest.starts_with(top))
        return -1;
    rest.remove_prefix(top.size());
    if ((!rest.empty() && !rest.starts_with('/')) || rest.size() >= size)
        return -1;
    std::memmove(out, rest.data(), rest.size() + 1);
    return 0;
}
