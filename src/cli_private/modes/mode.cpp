#include "cli_private/modes/mode.h"

#include "cli_private/common/mode_seam.h"
#include "platform/interfaces/if_mask.h"
#include "platform/log/debug.h"

#include <algorithm>
#include <string>
#include <vector>

mode_c::mode_c(mode_c* parent, std::string_view name, std::string_view prompt)
    : m_name(name), m_prompt(prompt), m_parent(parent)
{
    fixed_string_c path;
    m_fullname = get_fullname(path);
}

const char* mode_c::get_fullname(fixed_string_c& out) const
{
    // Put together once, from the top: a path of n components costs n, not n squared.
    std::vector<const mode_c*> path;
    for (const mode_c* mode = this; mode && !mode->m_name.empty(); mode = mode->m_parent)
        path.push_back(mode);
    std::string text;
    for (auto mode = path.rbegin(); mode != path.rend(); ++mode)
        text.append("/").append((*mode)->m_name.view());
    out.assign(text);
    return out.c_str();
}

mode_c* mode_c::find_sub(std::string_view name) const
{
    for (mode_c* sub : m_subs) {
        // Every line looks its mode up: most names are told apart without a call.
        const char* candidate = sub->get_name();
        if (candidate[0] == (name.empty() ? '\0' : name[0]) && candidate == name)
            return sub;
    }
    return nullptr;
}

mode_c* mode_c::add_sub(std::string_view name, std::string_view prompt)
{
    auto* sub = new (this, cli_mem_type_t::mode) mode_c(this, name, prompt);
    if (sub && sub->m_name == name && m_subs.add(sub))
        return sub;
    delete sub;
    CLI_WARN_NO_MEMORY();
    return nullptr;
}

void mode_c::prepare_search()
{
    m_parse_tree.root.prepare_reach();
    for (mode_c* sub : m_subs)
        sub->prepare_search();
}

bool mode_c::cmd_in_mode(const command_token_data_c* command) const
{
    return command && (command->mode == this ||
                       std::ranges::find(m_extra_modes, command->mode) != m_extra_modes.end());
}

void mode_c::add_change_notifiee(const char* component)
{
    if (m_change_notifiees.has_string(component))
        cli_debug_history("api: Duplicate component in change list %s", component);
    else
        m_change_notifiees.add(component);
}

void mode_c::set_media_type(uint8_t media)
{
    m_traits.media_mask = media_to_mask(media);
}

void get_all_sub(const mode_c* mode, mode_ptrs_c& list)
{
    if (!mode)
        return;
    for (mode_c* sub : mode->get_subs()) {
        list.add(sub);
        get_all_sub(sub, list);
    }
}

const char* mode_full_name(const mode_c& mode)
{
    return mode.get_fullname();
}

pnode_c* mode_extra_root(mode_c& mode, unsigned index)
{
    const auto& extras = mode.get_extra_modes();
    return index < extras.count() ? &extras[index]->get_parse_tree()->root : nullptr;
}
