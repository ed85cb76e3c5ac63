/*
 * Grows a text buffer by doubling, with every append going through one helper that keeps the text
 * terminated and the length current. `mystr_init` must run first; it sets a starting capacity but
 * allocates nothing.
 */
#include "cli_private/common/mystr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int FIRST_CAPACITY = 1000;

int append(mystr_t* text, std::string_view more)
{
    const size_t length = text->length + more.size();
    // At least 1, since doubling 0 would never end.
    size_t capacity = std::max(text->capacity, 1);
    // At capacity 1000, a length of 998 still fits, while 999 moves to 2000.
    while (length + 1 >= capacity)
        capacity *= 2;
    // The first append allocates even when the capacity already suffices.
    if (!text->buffer || capacity != static_cast<size_t>(text->capacity)) {
        // Capacities beyond what an int holds count as out of memory. A failed realloc leaves the
        // old buffer valid, so the text survives.
        void* grown = capacity <= INT_MAX ? std::realloc(text->buffer, capacity) : nullptr;
        if (!grown)
            return 0;
        text->buffer = static_cast<char*>(grown);
        text->capacity = static_cast<int>(capacity);
    }
    *std::ranges::copy(more, text->buffer + text->length).out = '\0';
    return text->length = static_cast<int>(length);
}

} // namespace

void mystr_init(mystr_t* text)
{
    *text = {0, FIRST_CAPACITY, nullptr};
}

int mystr_add(mystr_t* text, char c)
{
    return append(text, {&c, 1});
}

int mystr_add(mystr_t* text, const char* more)
{
    return more ? append(text, more) : text->length;
}

int mystr_indent(mystr_t* text, int count)
{
    int length = 0;
    while (count-- > 0)
        length = mystr_add(text, ' ');
    return length;
}

char mystr_index(const mystr_t* text, int index)
{
    // No bounds check: something must have been appended, and `index` must lie within the buffer.
    return text->buffer[index];
}

char mystr_last(const mystr_t* text)
{
    return text->length > 0 ? text->buffer[text->length - 1] : '\0';
}

int mystr_len(const mystr_t* text)
{
    return text->length;
}

char* mystr_string(const mystr_t* text)
{
    return text->buffer;
}
