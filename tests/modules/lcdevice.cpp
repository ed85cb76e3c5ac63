// The completion hook of "lc-dev-name" tokens, and a user library with awkward answers.

#include "qel/completion.h"
#include "qel/user_library.h"

#include <cstdlib>
#include <cstring>

namespace {

template <typename record_t>
record_t* allocate(size_t count = 1)
{
    return static_cast<record_t*>(std::calloc(count, sizeof(record_t)));
}

} // namespace

extern "C" {

qel_completions_t* lc_device_complete(const char*, param_info_cpp_*)
{
    const char* const names[] = {"fan10", "fan1", "psu"};
    auto* list = allocate<qel_completions_t>();
    list->completions = allocate<completions_entry_t*>(3);
    for (const char* name : names) {
        auto* entry = list->completions[list->count++] = allocate<completions_entry_t>();
        entry->value = strdup(name);
    }
    return list;
}

/// Takes "ab", with a value of two bytes, and refuses all else without a value or a reason.
cmd_userdef_match_s* lcdevice_short_match(void*, const char* word, bool)
{
    auto* match = allocate<cmd_userdef_match_s>();
    if (std::strcmp(word, "ab") == 0) {
        match->status = CMD_USERDEF_MATCH;
        match->length = 2;
        match->value = std::memcpy(allocate<char>(2), word, 2);
    }
    return match;
}

cmd_userdef_help_s* lcdevice_short_help(void*, const char*)
{
    auto* entry = allocate<cmd_userdef_help_s>();
    entry->name = strdup("ab");
    return entry;
}

int lcdevice_unknown_def_get(void*, const char*, cmd_dyn_enum_def_s* definition)
{
    *definition = {.reserved = 0, .count = 2, .values = {77, 1}};
    return 1;
}
}
