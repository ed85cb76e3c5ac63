#include "cli_private/grammar/token_id.h"

#include "cli_private/common/mode_seam.h"
#include "cli_private/grammar/pnode.h"
#include "platform/runtime/component_index.h"
#include "platform/values/text.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

int g_comp_index;
std::string g_cli_component_name;
int g_tid_counter;
int g_tid_missmatch_error;
int args_legacy;

namespace {

constexpr std::uint32_t id_was_given = 0x8000;
constexpr std::uint32_t id_mask = id_was_given - 1;
constexpr std::uint32_t max_unstamped_id = 0xffff;
constexpr std::uint32_t no_id = ~std::uint32_t{0};
constexpr int max_own_component = 252;
constexpr std::uint32_t other_component = 255;
constexpr int max_component = 65534;

/// A table that starts anew whenever the current component has changed.
template <typename table_t>
table_t& table_of_component()
{
    static table_t table;
    static int component = 0;
    if (std::exchange(component, g_comp_index) != g_comp_index)
        table.clear();
    return table;
}

void stamp(pnode_c& leaf, const std::string& path, int key)
{
    token_data_c& data = *leaf.data;
    const bool given = data.tid != 0 && data.tid != no_id;
    if (given ? args_legacy || data.tid > max_unstamped_id : leaf.is_keyword())
        return;

    const auto assigned =
        static_cast<std::uint32_t>(get_tid(make_tid_prefix(path).c_str(), key, nullptr));
    if (!given)
        data.tid = assigned;
    data.tid_counter = g_tid_counter;
    if (g_comp_index > max_component)
        std::printf("ERROR: too many components!!! Component id:%d\n", g_comp_index);
    if (g_comp_index == 0 || data.has_flag(token_flag::keep_tid))
        return;
    const std::uint32_t component =
        g_comp_index > max_own_component ? other_component : g_comp_index;
    data.tid = token_type_number(leaf.token_type) << 24 | component << 16 |
               (given ? id_was_given : 0) | (data.tid & id_mask);
}

/// `last` is the path before the latest placeholder: the words after one continue from there.
void stamp_tid_recursive(pnode_c& node, std::string path, std::string last, int key)
{
    node.component_index = static_cast<std::uint16_t>(g_comp_index);
    const bool is_word = node.is_leaf() && !node.is_command_end();
    if (is_word && !node.is_named(pnode_name::negation)) {
        if (!last.empty())
            path = last;
        last = node.name.view().starts_with('<') ? path : "";
        path += '/';
        std::ranges::copy_if(node.name.view(), std::back_inserter(path),
                             [](char c) { return c != '<' && c != '>'; });
    }
    if (node.is_named(pnode_name::readonly))
        args_legacy = 0;
    if (is_word && node.data)
        stamp(node, path, key);

    for (pnode_c* member : node.sub)
        stamp_tid_recursive(*member, path, last, key);
    if (node.next.count() == 1)
        return stamp_tid_recursive(*node.next[0], std::move(path), std::move(last), key);
    for (pnode_c* successor : node.next)
        stamp_tid_recursive(*successor, path, last, key);
}

} // namespace

void cli_set_comp_index(int index)
{
    g_comp_index = index;
}

int cli_get_comp_index()
{
    return g_comp_index;
}

int cli_set_comp_index_from_name(const char* name)
{
    g_comp_index = find_comp_index_from_name(name);
    if (g_comp_index != 0)
        g_cli_component_name = name;
    return g_comp_index;
}

void clic_stamp_tid(pnode_c* root)
{
    if (g_tid_counter == 0)
        return;
    std::string path;
    for (const pnode_c* node = root; node; node = node->previous)
        if (node->is_leaf() && node->is_keyword() && !node->is_named(pnode_name::negation))
            path.insert(0, std::string("/").append(node->name.view()));

    const pnode_c* end = root->find_first(pnode_name::command_end);
    const command_token_data_c* command = end ? end->command() : nullptr;
    args_legacy = command && command->args_legacy;
    if (command)
        path.insert(0, command->mode ? mode_full_name(*command->mode) : command->mode_name.c_str());
    stamp_tid_recursive(*root, path, "", command ? command->command_index : 0);
}

std::string make_tid_prefix(std::string_view path)
{
    constexpr std::string_view top_mode = "/exec";
    if (path.starts_with(top_mode))
        path.remove_prefix(top_mode.size());
    std::string name = "CMD";
    name.reserve(name.size() + path.size());
    for (const char c : path)
        if (c != '-' && c != '+' && c != '@')
            name += c == '/' ? '_' : to_upper(c);
    return name;
}

int get_tid(const char* name, int key, int* is_new)
{
    struct assignment_t {
        int id;
        std::vector<int> keys; // sorted; they mostly arrive so
    };
    auto& assignments = table_of_component<std::unordered_map<std::string, assignment_t>>();
    assignment_t& assignment =
        assignments.try_emplace(name, assignment_t{g_tid_counter, {}}).first->second;
    auto& keys = assignment.keys;
    if (const auto place = std::ranges::lower_bound(keys, key);
        place == keys.end() || *place != key) {
        keys.insert(place, key);
        ++g_tid_counter;
        if (is_new)
            *is_new = 1;
    }
    return assignment.id;
}

bool tid_done(const char* name)
{
    return !table_of_component<std::unordered_set<std::string>>().insert(name).second;
}
