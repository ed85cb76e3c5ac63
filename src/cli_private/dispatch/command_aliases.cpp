/*
 * Replaces an alias at the start of a line by the lines it stands for. The first word is completed
 * to an alias name, the lines of that alias are fetched, and what is left of the input goes behind
 * the last one. Alias lists and the user's privilege come from the parse context. The dispatcher
 * serves only to choose between two listing commands, and may be null.
 */
#include "cli_private/dispatch/command_aliases.h"

#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "platform/values/text.h"

#include <utility>

namespace {

constexpr char local_listing[] = "show running-config local";

alias_map_c* find_alias(alias_map_ptrs_c* maps, const std::string& name)
{
    alias_map_c* map = nullptr;
    return maps && maps->find_map(name.c_str(), map) ? map : nullptr;
}

bool knows_local_listing(command_dispatcher_c& dispatcher)
{
    clis_c* server = dispatcher.get_clis();
    mode_c* mode = server ? server->mode_tree.find_mode(dispatcher.get_mode_name()) : nullptr;
    // Tries the current mode, then its parents, each with a fresh context so that no failed parse
    // affects the next.
    for (; mode; mode = mode->get_parent()) {
        parse_context_c context(server);
        if (mode->get_command(context, local_listing))
            return true;
    }
    return false;
}

/// The name of the alias that a word spells or abbreviates; else the word.
std::string full_name_of(std::string_view word, const server_lists_t& lists)
{
    std::string name(word);
    if (find_alias(lists.alias_maps, name) || !lists.abbreviation_aliases)
        return name;
    // An exact name has already won; among abbreviations the first match in list order is taken,
    // even if others fit.
    for (const alias_map_c* map : *lists.abbreviation_aliases)
        if (starts_with_ignoring_case(map->name, word))
            return map->name.c_str();
    return name;
}

/// Adds the lines of the alias at the start of `line` and gives their number; 0 without one.
int expand(parse_context_c& context, command_dispatcher_c* dispatcher, string_array_c& out,
           std::string_view line, bool expand_whole_line)
{
    const std::string_view word(line.begin(), std::ranges::find_if(line, is_space));
    std::string_view rest = text_trim(line.substr(word.size()));
    std::string name = full_name_of(word, context.lists);
    if (find_alias(context.lists.line_aliases, name)) {
        if (!expand_whole_line)
            return 0;
        // The remaining words become part of the name looked up: "ab cd" seeks the alias "ab cd".
        // Only a rest that begins with a pipe stays apart.
        if (!rest.empty() && rest[0] != '|')
            name.append(" ").append(std::exchange(rest, {}));
    }

    const int count = cli_get_alias_cmds(context, dispatcher, name.c_str(), out);
    if (count > 0 && !rest.empty()) {
        // Copied before the deletion, since the text is still held by the array. Lines "a", "b"
        // with rest "1" become "a", "b 1".
        const std::string last = std::string(out.back()).append(" ").append(rest);
        out.del(out.count() - 1);
        out.add(last);
    }
    return count;
}

} // namespace

int cli_get_alias_cmds(parse_context_c& context, command_dispatcher_c* dispatcher, const char* name,
                       string_array_c& out)
{
    const alias_map_c* map = find_alias(context.lists.alias_maps, name);
    // An alias above the user's privilege counts as unknown.
    if (!map || map->privilege > context.privilege)
        return 0;
    const string_array_c& lines = map->values;
    if (lines.count() == 1 && std::strstr(name, "show") && lines.has_string(local_listing))
        return out.add(dispatcher && knows_local_listing(*dispatcher) ? local_listing
                                                                      : "show running-config");
    for (const char* line : lines)
        out.add(line);
    return static_cast<int>(lines.count());
}

int cli_expand_cmd_alias(parse_context_c& context, command_dispatcher_c* dispatcher,
                         string_array_c& out, const char* line, unsigned expand_whole_line)
{
    const std::string_view text = text_trim(line);
    const bool has_aliases = context.lists.alias_maps && context.lists.alias_maps->count() > 0;
    const int count = has_aliases && !text.empty()
                          ? expand(context, dispatcher, out, text, expand_whole_line)
                          : 0;
    // Also reached for an alias without lines; the line goes in untrimmed.
    if (count == 0)
        out.add(line);
    return count;
}
