/*
 * Joins paths and compares texts in caller-supplied buffers, without allocating.
 * cli_rel_to_abs_path walks the components and leaves the bounds check of each to
 * cli_copy_single_path_entry; str_match supplies the prefix test for directory names.
 */
#include "cli_private/tokens/files/relative_paths.h"

#include <algorithm>
#include <cstring>
#include <string_view>

int cli_rel_to_abs_path(const char* base, const char* relative, char* out, int size)
{
    const std::string_view start = base ? base : "";
    if (!relative || !out || size < 2 || start.size() >= static_cast<size_t>(size))
        return -1;
    // The base is copied as it is; only dots in `relative` are resolved.
    int length = static_cast<int>(start.copy(out, start.size()));

    for (const char* at = relative + std::strspn(relative, "/"); *at; at += std::strspn(at, "/")) {
        const std::string_view component(at, std::strcspn(at, "/"));
        if (component == "..") {
            // Cuts off the last component: "/sw" with "a/../b" grows to "/sw/a", shrinks to "/sw"
            // and ends as "/sw/b".
            const size_t slash = std::string_view(out, length).rfind('/');
            if (slash != std::string_view::npos)
                length = static_cast<int>(slash);
        } else if (component != ".") {
            const int copied = cli_copy_single_path_entry(out + length, at, size - length);
            if (copied < 0)
                return -1;
            // The returned length leaves out the slash, hence the 1.
            length += copied + 1;
        }
        at += component.size();
    }
    if (length == 0)
        out[length++] = '/';
    out[length] = '\0';
    return length;
}

int cli_copy_single_path_entry(char* out, const char* text, int size)
{
    const int length = static_cast<int>(std::strcspn(text, "/"));
    // Room for the slash and the final zero: "abc" needs 5.
    if (length + 2 > size)
        return -1;
    out[0] = '/';
    std::memcpy(out + 1, text, length);
    out[length + 1] = '\0';
    return length;
}

int str_count(const char* text, int c)
{
    const std::string_view view = text ? text : "";
    return static_cast<int>(std::ranges::count(view, static_cast<char>(c)));
}

int str_match(const char* a, const char* b, unsigned* count)
{
    unsigned equal = 0;
    while (a[equal] && a[equal] == b[equal])
        ++equal;
    if (count)
        *count = equal;
    // `b` differs or is longer: "/config" against "/configs" gives -1 with a count of 7, against
    // "/conf" 1 with 5.
    if (b[equal])
        return -1;
    return a[equal] ? 1 : 0;
}
