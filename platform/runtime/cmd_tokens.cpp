#include "platform/runtime/cmd_tokens.h"

#include "platform/runtime/server_requests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int change(token_action action, const char* session, const char* name, const char* value = nullptr,
           const char* help = nullptr)
{
    const auto text = [](const char* given) { return given ? given : ""; };
    return cli_change_dynamic_token({action, text(name), text(value), text(help), text(session)});
}

std::vector<const cmd_enum_entry_t*> beginning_with(const cmd_enum_entry_t* entries,
                                                    std::string_view word)
{
    std::vector<const cmd_enum_entry_t*> found;
    for (; entries->name; ++entries)
        if (std::string_view(entries->name).starts_with(word))
            found.push_back(entries);
    return found;
}

template <typename Record>
Record* allocate()
{
    return static_cast<Record*>(std::calloc(1, sizeof(Record)));
}

} // namespace

int cmd_dynamic_string_add(const char* name, const char* value, const char* help)
{
    return change(token_action::add_item, nullptr, name, value, help);
}

int cmd_dynamic_string_add_with_help(const char* name, const char* value, const char* help)
{
    return cmd_dynamic_string_add(name, value, help);
}

int cmd_dynamic_string_rem(const char* name, const char* value)
{
    return change(token_action::del_item, nullptr, name, value);
}

int cmd_dynamic_string_add_session(const char* session, const char* name, const char* value,
                                   const char* help)
{
    return change(token_action::add_item, session, name, value, help);
}

int cmd_dynamic_string_rem_session(const char* session, const char* name, const char* value)
{
    return change(token_action::del_item, session, name, value);
}

int cmd_dynamic_string_commit_session(const char* session, const char* name)
{
    return change(token_action::commit, session, name);
}

int cmd_dynamic_string_abort_session(const char* session, const char* name)
{
    return change(token_action::abort, session, name);
}

cmd_userdef_help_s* cmd_enum_help(const cmd_enum_entry_t* entries, const char* word)
{
    cmd_userdef_help_s* first = nullptr;
    cmd_userdef_help_s** link = &first;
    for (const cmd_enum_entry_t* entry : beginning_with(entries, word)) {
        if (!(*link = allocate<cmd_userdef_help_s>()))
            break;
        **link = {strdup(entry->name), strdup(entry->help ? entry->help : ""), nullptr};
        link = &(*link)->next;
    }
    return first;
}

cmd_userdef_match_s* cmd_enum_match_extended(const cmd_enum_entry_t* entries, const char* word,
                                             int whole_names, cmd_enum_value_t value)
{
    std::vector<const cmd_enum_entry_t*> found = beginning_with(entries, word);
    const auto is_longer = [word](const auto* entry) {
        return std::strcmp(entry->name, word) != 0;
    };
    if (whole_names || !std::ranges::all_of(found, is_longer))
        std::erase_if(found, is_longer);

    auto* match = allocate<cmd_userdef_match_s>();
    if (!match)
        return nullptr;
    match->kind = CMD_USERDEF_VALUE_AS_IS;
    match->status = static_cast<int32_t>(found.size());
    if (match->status != CMD_USERDEF_MATCH)
        return match;

    const cmd_enum_entry_t& entry = *found.front();
    const std::string_view bytes = value == CMD_ENUM_NAME
                                       ? std::string_view(entry.name, std::strlen(entry.name) + 1)
                                       : zeq_bytes(entry.number);
    match->text = strdup(entry.name);
    match->value = std::malloc(bytes.size());
    if (match->value)
        match->length =
            static_cast<uint32_t>(bytes.copy(static_cast<char*>(match->value), bytes.size()));
    return match;
}
