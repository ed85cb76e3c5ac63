// Which of the candidates that accept a word go on.

#include "cli_private/grammar/pnode_ref.h"
#include "platform/values/result_codes.h"

namespace {

enum level_t : int {
    free_text_level = 10,
    value_level = 20,
    marked_level = 27, // the lowest of the word-like candidates
    lenient_level = 28,
    abbreviation_level = 30,
    tiebreaker_level = 37,
    exact_level = 40,
};

int level_of_kind(match_kind_t kind)
{
    switch (kind) {
    case match_kind_t::exact:
        return exact_level;
    case match_kind_t::tiebreaker:
        return tiebreaker_level;
    case match_kind_t::lenient:
        return lenient_level;
    case match_kind_t::marked:
        return marked_level;
    default:
        return abbreviation_level;
    }
}

int level_of(const pnode_ref_c& step)
{
    const pnode_c& node = *step.node;
    switch (node.token_type) {
    case token_type_t::keyword:
    case token_type_t::enumeration:
        return level_of_kind(step.match_kind);
    case token_type_t::userdef:
        return step.match_kind != match_kind_t::none ? level_of_kind(step.match_kind) : value_level;
    case token_type_t::string:
        if (node.is_dynamic_string())
            return level_of_kind(step.match_kind);
        return node.data ? free_text_level : value_level;
    case token_type_t::remainder:
        return free_text_level;
    default:
        return value_level;
    }
}

bool same_face(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

bool is_weak(const pnode_ref_c* step, unsigned variant)
{
    using enum token_type_t;
    const token_type_t type = step->node ? step->node->token_type : none;
    if (type == string || type == token_type_t::remainder)
        return true;
    if (variant == 0)
        return type == filename || type == uri;
    return type == ipaddr || type == ipprefix || type == ipv6addr || type == ipv6prefix;
}

} // namespace

int pnode_ref_ptrs_c::filter_node_preference()
{
    int level = 0;
    const char* face = nullptr;
    token_type_t type = token_type_t::none;
    if (have_high_pref_node(&level) == 0)
        have_non_low_pref_node(&level);
    else if (is_high_pref_node_ambiguous(level, &type, &face))
        return CLI_ERROR_AMBIGUOUS_COMMAND;
    eliminate_lower_pref_nodes(level, face);
    return CLI_OK;
}

int pnode_ref_ptrs_c::have_high_pref_node(int* level) const
{
    int count = 0;
    for (const pnode_ref_c* step : m_steps) {
        if (const int own = level_of(*step); !step->hidden && own >= marked_level) {
            *level = std::max(*level, own);
            ++count;
        }
    }
    return count;
}

int pnode_ref_ptrs_c::have_non_low_pref_node(int* level) const
{
    int count = 0;
    for (const pnode_ref_c* step : m_steps) {
        if (const int own = level_of(*step); !step->hidden && own <= value_level) {
            *level = own == value_level ? own : std::max(*level, own);
            count += own == value_level;
        }
    }
    return count;
}

bool pnode_ref_ptrs_c::is_high_pref_node_ambiguous(int level, token_type_t* type,
                                                   const char** face) const
{
    *face = nullptr;
    for (const pnode_ref_c* step : m_steps) {
        if (step->hidden || !step->face_value || level < marked_level || level_of(*step) != level)
            continue;
        if (*face && !same_face(*face, step->face_value))
            return true;
        if (!*face) {
            *face = step->face_value;
            *type = step->node->token_type;
        }
    }
    return false;
}

int pnode_ref_ptrs_c::eliminate_lower_pref_nodes(int level, const char* face)
{
    return drop_if([&](const pnode_ref_c& step) {
        const bool spared =
            level == tiebreaker_level && (!step.face_value || same_face(step.face_value, face));
        return level_of(step) < level && !spared;
    });
}

int pnode_ref_ptrs_c::filter_cmd_node_preference()
{
    const auto is_visible_end = [](const pnode_ref_c* step) {
        return step->node->is_command_end() && !step->hidden;
    };
    if (std::ranges::none_of(m_steps, is_visible_end))
        return 0;
    return drop_if(
        [](const pnode_ref_c& step) { return step.node->is_command_end() && step.hidden; });
}

bool pnode_ref_ptrs_c::is_inferior(const pnode_ref_c* step, std::size_t index,
                                   unsigned variant) const
{
    for (std::size_t i = size(); i-- > index + 1 && !is_weak(m_steps[i], variant);)
        if (m_steps[i]->parent == step->parent)
            return true;
    return false;
}

void pnode_ref_ptrs_c::kill_inferior(unsigned variant)
{
    for (std::size_t index = 0; index < size() && is_weak(m_steps[index], variant);) {
        if (is_inferior(m_steps[index], index, variant)) {
            pnode_ref_c::free_path(m_steps[index]);
            m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}
