/*
 * Resolves slash-separated paths to modes, creates missing modes, and attaches commands and
 * command sets to them. Lookup and creation both take a path apart with take_component and go down
 * from the tree itself, so repeated slashes make no difference. Creation by get_mode or
 * add_command also ends in add_mode, which refuses it in a frozen tree.
 */
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/log/debug.h"

#include <algorithm>

int g_cli_context_client;

namespace {

constexpr char placeholder_prompt[] = "## Invalid mode ## ";
constexpr int max_command_set_depth = 32;

// Takes the first component off a path; empty when there is none left.
std::string_view take_component(std::string_view& path)
{
    // With only slashes left the search gives npos, and the minimum keeps the cut inside the text.
    // "//exec/configure" yields "exec" and leaves "/configure".
    path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
    const auto component = path.substr(0, path.find('/'));
    path.remove_prefix(component.size());
    return component;
}

} // namespace

void cli_set_context_client()
{
    g_cli_context_client = 1;
}

void cli_unset_context_client()
{
    g_cli_context_client = 0;
}

bool mode_tree_c::is_frozen() const
{
    return g_cli_context_client || cli_is_read_only(this);
}

mode_c* mode_tree_c::find_mode(std::string_view path) const
{
    mode_c* mode = find_sub(take_component(path));
    for (auto name = take_component(path); mode && !name.empty(); name = take_component(path))
        mode = mode->find_sub(name);
    return mode;
}

mode_c* mode_tree_c::get_mode(const char* path, unsigned no_create)
{
    path = path ? path : "";
    mode_c* mode = find_mode(path);
    if (!mode && !no_create) {
        mode = add_mode(path, placeholder_prompt);
        cli_debug_history("mod: No mode named %s", path);
    }
    CLI_TRACE(trace_bit::general, "mod: mode name found %s", path);
    return mode;
}

mode_c* mode_tree_c::add_mode(const char* path, const char* prompt)
{
    if (mode_c* mode = find_mode(path)) {
        // A placeholder left by get_mode gets its real prompt here once the mode is defined.
        if (!is_frozen())
            mode->set_prompt(prompt);
        return mode;
    }
    if (is_frozen()) {
        std::printf("***mode %s does not exist\n", path);
        return find_mode(mode_path::dummy);
    }

    mode_c* mode = this;
    std::string_view rest = path;
    for (auto name = take_component(rest); !name.empty(); name = take_component(rest)) {
        if (mode_c* existing = mode->find_sub(name)) {
            mode = existing;
            continue;
        }
        // Each missing component gets the same prompt: adding "/exec/a/b" below a lone "/exec"
        // gives it to both a and b. If b fails, a stays in the tree.
        mode = mode->add_sub(name, prompt);
        if (!mode) {
            cli_debug_history("mod: Failed to create mode %s", std::string(name).c_str());
            return nullptr;
        }
        mode->set_config(mode->m_fullname.view().starts_with(mode_path::configure));
    }
    return mode;
}

int mode_tree_c::add_mode_extra(mode_c* mode, mode_c* extra, int depth)
{
    // The set is entered before the ones nested in it, which ends cycles: if A offers B and B
    // offers A, adding A enters A, then B, and then finds A present.
    if (!mode || !extra || !mode->m_extra_modes.add(extra))
        return 0;
    // By index: the list grows under the walk when a set comes to include itself.
    for (uint32_t i = 0; i < extra->m_extra_modes.count(); ++i) {
        mode_c* nested = extra->m_extra_modes[i];
        if (std::ranges::find(mode->m_extra_modes, nested) != mode->m_extra_modes.end())
            continue;
        if (!add_mode_extra(mode, nested, depth + 1))
            return 0;
        if (depth > max_command_set_depth) {
            cli_debug_history("sys: Exceeded max recursion level for mode %s",
                              nested->get_fullname());
            return 0;
        }
    }
    return 1;
}

int mode_tree_c::add_command(const char* path, parse_tree_c& commands)
{
    if (commands.get_malloc_type() != placement::shared) {
        cli_debug_history("log: Error!! you must add shared commands to the mode tree!!!");
        return 0;
    }
    // The frozen test comes first because get_mode would otherwise hand back the dummy mode, and
    // the commands would be merged into that.
    mode_c* mode = is_frozen() ? nullptr : get_mode(path, 0);
    if (!mode)
        return 0;
    mode->get_parse_tree()->merge(commands);
    return 1;
}

command_info_c* mode_tree_c::make_command_info()
{
    auto* info = new (this, cli_mem_type_t::token_data) command_info_c;
    // Once added, the record belongs to the list, which deletes it; only a failed add leaves it to
    // be deleted here.
    if (info && m_command_infos.add(info))
        return info;
    delete info;
    return nullptr;
}

uint32_t* mode_tree_c::make_number_list(size_t words)
{
    auto* list =
        static_cast<uint32_t*>(malloc(words * sizeof(uint32_t), cli_mem_type_t::token_data));
    if (list && m_number_lists.add(list))
        return list;
    free(list);
    return nullptr;
}
