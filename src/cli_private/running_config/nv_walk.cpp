/*
 * Walks the records below a starting one and hands the lines that pass the component and VRF
 * filters to the caller's callbacks, with category and depth. write_acfg gives each child a
 * changed copy of its own level and calls itself with it, while all levels share the callbacks and
 * the deferred list through `pending`. A line without a VRF that does not match is deferred, and
 * the first match below it prints the deferred ancestors, outermost first, before itself.
 */
#include "cli_private/running_config/nv_walk.h"

#include "platform/values/text.h"

#include <utility>

std::string tirel_fixup_line(std::string_view line)
{
    std::string fixed;
    for (const std::string_view word : text_split(line, " \t\n")) {
        fixed += fixed.empty() ? "" : " ";
        constexpr std::string_view storage = "IPStorage";
        const auto numbers = word.starts_with(storage)
                                 ? text_split(word.substr(storage.size()), "/")
                                 : std::vector<std::string_view>();
        const auto is_number = [](std::string_view text) {
            return text_to_number<int>(text).has_value();
        };
        // The extra blank comes on top of the one between words: "a IPStorage1/2/3" gives "a", two
        // blanks and "IPStorage1/3". A word with a part that is no number stays as it is.
        if (numbers.size() == 3 && std::ranges::all_of(numbers, is_number))
            fixed.append(" ").append(storage).append(numbers[0]).append("/").append(numbers[2]);
        else
            fixed += word;
    }
    return fixed + "\n";
}

bool nv_rec_walk_c::is_vrf_matching(const std::optional<std::string>& record_vrf) const
{
    return !vrf || record_vrf.value_or("default") == vrf;
}

void nv_rec_walk_c::acfg_print() const
{
    if (kind == kind_t::plain && pending->print_plain)
        pending->print_plain(context, element, line.c_str(), depth);
    else if (kind == kind_t::keyed && pending->print_keyed)
        pending->print_keyed(context, element, key, line.c_str(), depth);
    else if (kind == kind_t::interface && pending->print_interface)
        pending->print_interface(context, element, caller_word, line.c_str(), depth);
}

void nv_rec_walk_ptrs_c::acfg_print()
{
    for (const nv_rec_walk_c* ancestor : std::exchange(deferred, {}))
        ancestor->acfg_print();
}

bool nv_rec_c::write_acfg(nv_rec_walk_c& walk)
{
    const bool is_vlan_walk = walk.key && std::strstr(walk.key, "vlan ");
    const bool is_interface_walk = walk.kind == nv_rec_walk_c::kind_t::interface;
    for (const auto& child : children()) {
        if (walk.component != 0 && !child->has_component_id(walk.component))
            continue;
        const auto vrf = walk.vrf ? child->get_vrf_name() : std::nullopt;
        const bool is_shown = walk.is_vrf_matching(vrf);
        // A record that names another VRF is left out with all that is below it.
        if (vrf && !is_shown)
            continue;

        nv_rec_walk_c below = walk;
        ++below.depth;
        below.line = tirel_fixup_line(child->m_line);
        below.element = child->get_config_element(is_interface_walk, is_vlan_walk, walk.element);
        // Below a record of the wanted VRF the filter ends, so lines there need not name it.
        if (vrf)
            below.vrf = nullptr;
        auto& deferred = walk.pending->deferred;
        if (is_shown) {
            walk.pending->acfg_print();
            below.acfg_print();
        } else {
            deferred.push_back(&below);
        }
        const bool walked = child->write_acfg(below);
        // `below` ends with this iteration, so its address must not stay in the list. If something
        // under it was printed, the list was emptied then and there is nothing to remove.
        if (!deferred.empty() && deferred.back() == &below)
            deferred.pop_back();
        if (!walked)
            return false;
    }
    return true;
}
