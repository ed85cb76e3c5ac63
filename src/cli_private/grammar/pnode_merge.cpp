/*
 * Folds the graph of one command into a tree, or takes its paths out again while g_merge_in is 0.
 * pnode_c::merge() looks for a twin of each successor; follow() widens the twin when adding and
 * then merges one level further down, so the two functions call each other along the path. A
 * successor without a twin is moved over whole, after filtering and after its read-only part is
 * cut out. Clashing token types are reported, and the merge goes on.
 */
#include "cli_private/grammar/pnode_merge.h"

#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/token_id.h"
#include "platform/values/text.h"

#include <set>

// Collects the twins that follow() goes through, each ahead of those below it. Adding leaves them
// in place; removal cuts the list back before it deletes a twin.
pnode_ptrs_c merge_path;

namespace {

/// Line cards repeat many of the supervisor's commands with simpler tokens.
constexpr char line_card_definitions[] = "linecard.cli";

const command_token_data_c* first_command_below(pnode_c* node)
{
    // The node is tested first because find_first() looks only below it.
    const pnode_c* end = node->is_command_end() ? node : node->find_first(pnode_name::command_end);
    return end ? end->command() : nullptr;
}

/// The successor of `node` that can stand for `added`, or null.
pnode_c* find_twin(pnode_c& node, pnode_c& added)
{
    switch (added.type) {
    case pnode_type_t::leaf: {
        pnode_c* twin = node.find_name_in_next(&added);
        // absorb() reads both records, so a leaf without data gets no twin.
        return twin && twin->data && added.data ? twin : nullptr;
    }
    case pnode_type_t::plus:
        return node.find_name_in_next(&added);
    case pnode_type_t::optional:
    case pnode_type_t::group:
        return node.find_group_in_next(&added, added.type);
    default:
        return nullptr;
    }
}

void merge_tiebreakers(pnode_c& existing, const pnode_c& added)
{
    constexpr int none = keyword_token_data_c::no_tiebreaker;
    int& own = existing.data_as<keyword_token_data_c>()->tiebreaker;
    const int other = added.data_as<keyword_token_data_c>()->tiebreaker;
    // A tie-breaker set on one side is taken over. When both are set and differ, the existing one
    // stays and the clash is logged.
    if (own == none)
        own = other;
    else if (other != none && other != own)
        cli_syslog(LOG_CRIT, "inconsistent tie-breakers %d %d for %s", other, own,
                   added.name.c_str());
}

/// Makes a leaf serve the command of its twin too.
void absorb(pnode_c& existing, pnode_c& added)
{
    token_data_c& data = *existing.data;
    // The lower level wins, so that the users of either command can type the word: 15 merged with
    // 1 leaves 1 in both fields.
    if (added.data->privilege < data.privilege)
        data.privilege = data.defined_privilege = added.data->privilege;
    data.scope |= added.data->scope;
    if (existing.token_type != added.token_type) {
        const std::string text =
            text_format("token with same name '%s' of different types %d %d", added.name.c_str(),
                        static_cast<int>(added.token_type), static_cast<int>(existing.token_type));
        tid_missmatch_print(&existing, &added, text.c_str(), existing.data, added.data);
    } else if (existing.is_keyword()) {
        merge_tiebreakers(existing, added);
    }
    // Assigned and not or-ed, so the other flags of the leaf are dropped.
    existing.flags = pnode_flag::merged;
}

/// The members of equal containers are built alike; a word that two commands share is open to the
/// users of both, whether or not it stands in brackets.
void widen_members(pnode_c& existing, const pnode_c& added, bool with_successors)
{
    if (existing.data && added.data) {
        existing.data->scope |= added.data->scope;
        if (added.data->privilege < existing.data->privilege)
            existing.data->privilege = existing.data->defined_privilege = added.data->privilege;
    }
    // Pairing by index works because the containers were matched by shape, members and chains
    // alike.
    for (uint32_t i = 0; i < existing.sub.count(); ++i)
        widen_members(*existing.sub[i], *added.sub[i], true);
    // Left out for the outermost container, whose successors may differ and are merged by the
    // caller.
    for (uint32_t i = 0; with_successors && i < existing.next.count(); ++i)
        widen_members(*existing.next[i], *added.next[i], true);
}

/// Follows `added` down from its twin below `node`, adding its paths or removing them.
void follow(pnode_c& node, pnode_c& twin, pnode_c& added)
{
    if (g_merge_in && added.is_leaf())
        absorb(twin, added);
    else if (g_merge_in)
        widen_members(twin, added, false);
    merge_path.append(&twin);
    twin.merge(added);
    if (g_merge_in || !twin.next.empty())
        return;

    // No other command goes through it.
    merge_path.truncate(merge_path.position_of(&twin));
    node.next.remove(node.next.position_of(&twin));
    node.index_successors();
    pnode_c::destroy(&twin);
}

} // namespace

void pnode_c::merge(pnode_c& other)
{
    // What may follow a node can change anywhere below.
    if (flags & pnode_flag::reach_ready)
        forget_reach();
    const uint32_t successors = next.count();
    // The index moves on only past a successor that stays with `other`. When one is taken out, the
    // next has slid into its place.
    for (uint32_t index = 0; index < other.next.count();) {
        pnode_c* added = other.next[index];
        if (pnode_c* twin = find_twin(*this, *added)) {
            follow(*this, *twin, *added);
            ++index;
            continue;
        }
        if (cmd_is_filtered(added))
            return;

        if (g_xsd) {
            mark_terminal_nodes(added);
        } else {
            // If the read-only part was `added` itself, its first successor now stands at this
            // index, or the entry is gone. Either way the same index is looked at afresh.
            const std::uint32_t before = added->serial();
            clic_remove_readonly_subtree(&added);
            // What has taken the place of a read-only part may have a twin.
            if (!added || added->serial() != before)
                continue;
        }
        // While paths are removed, a successor without a twin has nothing to match and is passed
        // over. One that cannot be appended stays with `other`, which still owns it.
        if (!g_merge_in || !next.append(added)) {
            ++index;
            continue;
        }
        // Taken off the other list so that deleting `other` does not delete it too. It is settled
        // after its links point into this tree.
        other.next.remove(index);
        added->parent = nullptr;
        added->previous = this;
        added->settle();
    }
    if (next.count() != successors)
        index_successors();
}

void clic_remove_readonly_subtree(pnode_c** top)
{
    pnode_c* marker = (*top)->find_first(pnode_name::readonly);
    if (!marker)
        return;
    if (!marker->parent)
        std::printf("ERROR: __readonly__ is not optional\n");
    // `parent` is set in the first node of a member's chain, so a marker that opens a container
    // takes the whole container with it. Any other marker goes alone.
    pnode_c* part = marker->parent ? marker->parent : marker;
    pnode_c* predecessor = part->previous;
    const int place = predecessor ? predecessor->next.position_of(part) : -1;
    if (place < 0) {
        std::printf("ERROR: __readonly__ at root\n");
        return;
    }

    // For a, then a read-only optional part, then b, the node b takes the part's slot below a. It
    // is unhooked first, or it would be deleted with the part.
    pnode_c* successor = part->next.empty() ? nullptr : part->next[0];
    if (successor) {
        part->next.remove(0);
        predecessor->next[place] = successor;
        successor->previous = predecessor;
    } else {
        predecessor->next.remove(place);
    }
    if (part == *top)
        *top = successor;
    pnode_c::destroy(part);
}

bool cmd_is_filtered(pnode_c* node)
{
    // Filtering applies only while g_xsd is set, and needs a "<cr>" below the node; a node that is
    // itself the "<cr>" passes.
    const pnode_c* end = g_xsd ? node->find_first(pnode_name::command_end) : nullptr;
    if (!end)
        return false;
    if (const command_token_data_c* command = end->command()) {
        if (command->has(attribute::xml_invisible))
            return true;
        if (command->has(attribute::xml_visible))
            return false;
    }
    // Neither attribute decided, so the words do: the first node of the chain, or one below it,
    // named "internal" filters the command out.
    while (node->previous)
        node = node->previous;
    return node->is_named("internal") || node->find_first("internal");
}

void mark_terminal_nodes(pnode_c* node)
{
    if (g_tid_counter == 0 || !g_merge_yns)
        return;
    if (node->is_leaf() && node->data) {
        pnode_ptrs_c following;
        // The "<cr>" may stand behind the end of a container, where the node's own `next` does not
        // show it.
        node->add_adjacent(&following);
        if (std::ranges::any_of(following, &pnode_c::is_command_end))
            node->data->flags |= token_flag::terminal;
    }
    for (const pnode_ptrs_c* list : {&node->sub, &node->next})
        std::ranges::for_each(*list, mark_terminal_nodes);
}

int remove_hidden_commands(pnode_c*)
{
    return 0;
}

void tid_missmatch_print(pnode_c* existing, pnode_c* added, const char* text,
                         const token_data_c* existing_data, const token_data_c* added_data)
{
    static std::set<std::string> reported;
    // The insertion is tested last, so a clash passed over by the first two tests is not noted as
    // reported. The text holds the name and both types, so a repeat of the same clash stays
    // silent, whichever component it comes from.
    if (g_dot_cli_filename.empty() ||
        g_dot_cli_filename.find(line_card_definitions) != std::string::npos ||
        !reported.insert(text).second)
        return;

    const auto syntax_of = [](pnode_c* node) {
        const command_token_data_c* command = first_command_below(node);
        return command ? command->syntax.c_str() : "-";
    };
    const char* help[] = {existing_data->help.c_str(), added_data->help.c_str()};
    const char* component[] = {existing->component_name(), added->component_name()};
    const char* syntax[] = {syntax_of(existing), syntax_of(added)};
    cli_syslog(LOG_CRIT, "%s help \"%s\"/\"%s\" file %s/%s syntax \"%s\"/\"%s\"", text, help[0],
               help[1], component[0], component[1], syntax[0], syntax[1]);
    std::fprintf(stderr, "%s:0 : %s help \"%s\"/\"%s\" file %s | %s syntax \"%s\"/\"%s\"\n",
                 component[0], text, help[0], help[1], component[0], component[1], syntax[0],
                 syntax[1]);
    g_tid_missmatch_error = 1;
}
