// The commands that describe the command line itself: its components, modes, syntax and graphs.
#include "cli_private/definitions/directive_grammar.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/grammar/token_id.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/command_list.h"
#include "cli_tparser/builtins/syntax_format.h"
#include "platform/aaa/static_role.h"
#include "platform/runtime/cmd_paths.h"
#include "platform/system/process_ids.h"
#include "platform/values/text.h"

#include <charconv>
#include <set>

#include <unistd.h>

namespace {

std::vector<const command_token_data_c*> commands_of(parse_tree_c& tree)
{
    pnode_ptrs_c ends;
    tree.get_node_by_label(pnode_name::command_end, ends);
    std::vector<const command_token_data_c*> commands;
    for (const pnode_c* end : ends)
        if (end->command())
            commands.push_back(end->command());
    return commands;
}

bool has_commands(mode_c& mode)
{
    return !mode.get_parse_tree()->root.next.empty();
}

/// The mode that the command names, or else the session's; null after saying that there is none.
mode_c* mode_to_list(_cli_data_t* data, const clic_c& session)
{
    mode_c* mode =
        session.server()->get_mode(data->args.string_or("<mode>", session.get_mode_name()), false);
    if (!mode)
        cli_cmd_printf(data, "Couldn't file mode_name %s\n", session.get_mode_name());
    return mode;
}

// Components

int clic_show_cli_tags(_cli_data_t* data, clic_c& session)
{
    // The pager may wait for the user, and the server must not wait with it.
    std::string text;
    {
        const server_read_lock_c lock(*session.server(), session.server_lock());
        for (const comp_tag_c* tag : *session.server()->get_comp_tags())
            text += text_format("%s %s\n", tag->get_name().c_str(), tag->get_tag().c_str());
    }
    cli_cmd_write(data, text);
    return CLI_OK;
}

int clic_show_cli_pid(_cli_data_t* data, void*)
{
    uint32_t epid = 0;
    const bool is_given = cli_get_uinteger(data, "<epid>", &epid);
    cli_cmd_printf(data, "pid is %d\n", is_given ? dreft_get_pid_from_epid(epid) : getpid());
    return CLI_OK;
}

void collect_arguments(const pnode_c& node, std::string path, std::vector<cmd_path_t>& arguments)
{
    if (node.is_leaf() && node.data && !node.is_command_end()) {
        path.append(" ").append(node.name.view());
        if (!node.is_keyword())
            arguments.push_back(
                {node.component_index, static_cast<int>(node.token_type), node.data->tid, path});
    }
    for (const pnode_ptrs_c* list : {&node.sub, &node.next})
        for (const pnode_c* below : *list)
            collect_arguments(*below, path, arguments);
}

int clic_show_cli_paths(_cli_data_t* data, clic_c& session)
{
    const char* component = data->args.string_or("<component>");
    int index = 0;
    std::from_chars(component, component + std::strlen(component), index);
    if (index == 0)
        index = cli_set_comp_index_from_name(component);
    int32_t type = 0;
    cli_get_integer(data, "<type>", &type);
    cli_cmd_printf(data, "component index %d\n", index);

    mode_ptrs_c modes;
    get_all_sub(session.server()->get_mode_tree(), modes);
    std::vector<cmd_path_t> arguments;
    for (mode_c* mode : modes)
        collect_arguments(mode->get_parse_tree()->root, mode->get_fullname(), arguments);
    return cmd_path_show(index, type, arguments);
}

// Nodes

/// With a component, only its nodes are printed; without one, all, and their token ids too.
void dump_nodes(const pnode_c& above, const char* component, int depth = 0)
{
    constexpr int blanks_per_level = 3;
    for (const pnode_ptrs_c* list : {&above.sub, &above.next}) {
        for (const pnode_c* node : *list) {
            if (!component || std::strcmp(component, node->component_name()) == 0) {
                std::printf(list == &above.sub ? "%*s s %s - 0x%p" : "%*s n %s -0x%p",
                            depth * blanks_per_level, "", node->name.c_str(),
                            static_cast<const void*>(node));
                if (node->is_hidden())
                    std::printf(" hidden");
                if (node->data && !component)
                    std::printf(" [%d]", static_cast<int>(node->data->tid));
                std::printf("\n");
            }
            dump_nodes(*node, component, depth + 1);
        }
    }
}

void dump_mode_nodes(mode_c& mode, const char* component)
{
    dump_nodes(mode.get_parse_tree()->root, component);
    for (mode_c* inherited : mode.get_extra_modes()) {
        if (!has_commands(*inherited))
            continue;
        const std::string header = text_format("inherited mode %s \n", inherited->get_fullname());
        std::printf("%s%s\n", header.c_str(), std::string(header.size() - 2, '=').c_str());
        dump_nodes(inherited->get_parse_tree()->root, component);
    }
}

int clic_cli_nodes(_cli_data_t* data, clic_c& session)
{
    mode_c* mode = mode_to_list(data, session);
    if (!mode)
        return CLI_ERROR;
    dump_mode_nodes(*mode, nullptr);
    return CLI_OK;
}

int clic_find_cli_nodes_cmd(_cli_data_t* data, clic_c& session)
{
    mode_c* mode = mode_to_list(data, session);
    if (!mode)
        return CLI_ERROR;
    if (cli_is_set(data, "recurse"))
        return print_command_list(data, *mode);
    cli_cmd_printf(data, "MODE %s\n", mode->get_fullname());
    dump_mode_nodes(*mode, data->args.string_or("<component>"));
    return CLI_OK;
}

int clic_show_list(_cli_data_t* data, clic_c& session)
{
    mode_c* mode = mode_to_list(data, session);
    return mode ? print_command_list(data, *mode) : CLI_ERROR;
}

// Syntax

/// As a role mask: every command, with its role word.
constexpr uint32_t show_roles = 0xffffffff;

enum class xml_filter_t { none, with_output, without_output };

struct syntax_options_t {
    const char* component = nullptr;
    xml_filter_t xml = xml_filter_t::none;
    uint32_t roles = 0;
    bool numbered = false;
};

syntax_options_t read_syntax_options(const _cli_data_t* data)
{
    syntax_options_t options;
    cli_get_string(data, "<component>", &options.component);
    if (cli_is_set(data, "has-no-xml-out"))
        options.xml = xml_filter_t::without_output;
    else if (cli_is_set(data, "has-xml-out"))
        options.xml = xml_filter_t::with_output;
    options.numbered = cli_is_set(data, "long");
    if (cli_is_set(data, "roles"))
        options.roles = show_roles;
    if (cli_is_set(data, "network-admin"))
        options.roles = static_role::network_admin;
    if (cli_is_set(data, "network-operator"))
        options.roles = static_role::network_operator;
    cli_get_hex(data, "<roles-mask>", &options.roles);
    return options;
}

bool suits_roles(const command_token_data_c& command, uint32_t roles)
{
    using namespace static_role;
    const std::string_view syntax = command.syntax.view();
    switch (roles) {
    case show_roles:
        return true;
    case network_admin:
        return (command.scope & (global | obr_permit)) == global;
    case network_operator:
        return (command.scope & (global | obr_permit | admin | admin_only)) == global &&
               !syntax.starts_with("show running-config") &&
               !syntax.starts_with("show startup-config");
    default:
        return (command.scope & roles) == roles;
    }
}

bool is_listed(const command_token_data_c& command, const syntax_options_t& options)
{
    const auto mentions = [&](const char* word) {
        return std::strstr(command.syntax.c_str(), word) != nullptr;
    };
    if (options.xml != xml_filter_t::none &&
        (!mentions("show") ||
         mentions(pnode_name::readonly) != (options.xml == xml_filter_t::with_output)))
        return false;
    return (!options.component || command.component == options.component) &&
           suits_roles(command, options.roles);
}

std::string definition_file_stem(const command_token_data_c& command)
{
    std::string_view name = command.cmd_info ? command.cmd_info->file_name.view() : "";
    name.remove_prefix(name.rfind('/') + 1);
    return std::string(name.substr(0, name.rfind('.')));
}

/// `heading` is printed before the first command, and then emptied.
void list_syntax(_cli_data_t* data, clic_c& session, parse_tree_c& tree,
                 const syntax_options_t& options, std::string& heading)
{
    for (const command_token_data_c* command : commands_of(tree)) {
        if (!cli_more_output(data))
            return;
        if (!is_listed(*command, options))
            continue;
        std::string line = std::exchange(heading, "");
        if (!options.numbered)
            line += text_format("(%d) ", session.syntax_number++);
        if (options.xml != xml_filter_t::none)
            line += "(" + definition_file_stem(*command) + ") ";
        line += format_syntax(command->syntax.c_str(), options.numbered);
        if (options.roles == show_roles)
            line += text_format(" %#x", command->scope);
        cli_cmd_write(data, line + "\n");
    }
}

int clic_cli_syntax(_cli_data_t* data, clic_c& session)
{
    session.syntax_number = 0;
    const char* mode_name = data->args.string_or("<mode>", session.get_mode_name());
    mode_c* top = session.server()->get_mode(mode_name, true);
    if (!top) {
        cli_cmd_printf(data, "Couldn't find mode_name %s\n", mode_name);
        return CLI_ERROR;
    }

    syntax_options_t options = read_syntax_options(data);
    std::string heading;
    if (options.component && std::string_view(options.component) == "cmd") {
        options.component = nullptr;
        init_directive_parse_tree();
        list_syntax(data, session, *direct_pt_g, options, heading);
        return CLI_OK;
    }

    mode_ptrs_c modes;
    modes.add(top);
    if (cli_is_set(data, "recurse"))
        get_all_sub(top, modes);
    for (mode_c* mode : modes) {
        heading = text_format("MODE %s\n", mode->get_fullname());
        list_syntax(data, session, *mode->get_parse_tree(), options, heading);
        for (mode_c* inherited : mode->get_extra_modes())
            list_syntax(data, session, *inherited->get_parse_tree(), options, heading);
    }
    return CLI_OK;
}

// Modes

/// Prints a mode, the commands in it that enter other modes, and below each those modes in turn.
class mode_dumper_c {
public:
    mode_dumper_c(_cli_data_t* data, const mode_tree_c& modes) : m_data(data), m_modes(modes) {}

    void dump(std::string_view path, int level)
    {
        if (path == mode_path::interface_autochange)
            return dump_interface_modes(level);
        mode_c* mode = m_modes.find_mode(path);
        if (!mode || (!has_commands(*mode) && mode->get_extra_modes().empty()))
            return;
        ++level;
        const bool is_new = m_visited.insert(mode).second;
        cli_cmd_printf(m_data, "%smode=%s%s\n", margin(level).c_str(), mode->get_fullname(),
                       is_new ? "" : " *");
        if (!is_new)
            return;
        dump_commands(*mode->get_parse_tree(), mode->get_prompt(), level);
        for (mode_c* inherited : mode->get_extra_modes())
            dump_commands(*inherited->get_parse_tree(), mode->get_prompt(), level);
    }

private:
    static std::string margin(int level)
    {
        constexpr int max_indent = 100;
        return text_format("%d:%*s", level, std::min(level, max_indent), "");
    }

    void dump_interface_modes(int level)
    {
        const mode_c* configure = m_modes.find_mode(mode_path::configure);
        if (!configure)
            return;
        // A command set has its path for a prompt, and no command enters it.
        for (const mode_c* mode : configure->get_subs())
            if (mode->is_interface() && !std::strstr(mode->get_prompt(), mode->get_fullname()))
                dump(mode->get_fullname(), level);
    }

    void dump_commands(parse_tree_c& tree, const char* prompt, int level)
    {
        for (const command_token_data_c* command : commands_of(tree)) {
            if (command->chmode_mode.empty())
                continue;
            cli_cmd_printf(m_data, "%scmd=%s# %s\n", margin(level).c_str(), prompt,
                           format_syntax(command->syntax.c_str(), false).c_str());
            for (const std::string_view path : text_split(command->chmode_mode.view(), " "))
                dump(path, level);
        }
    }

    _cli_data_t* m_data;
    const mode_tree_c& m_modes;
    std::set<const mode_c*> m_visited;
};

int clic_show_cli_modes(_cli_data_t* data, clic_c& session)
{
    mode_dumper_c(data, *session.server()->get_mode_tree()).dump(mode_path::exec, 0);
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_show_cli_tags", with_session<clic_show_cli_tags>, BUILTIN_FILTERED},
    {"CLIC_SHOW_CLI_PATHS_CMD", with_session<clic_show_cli_paths>, BUILTIN_FILTERED},
    {"clic_show_cli_pid", clic_show_cli_pid, BUILTIN_FILTERED},
    {"clic_cli_nodes", with_session<clic_cli_nodes>, BUILTIN_FILTERED},
    {"clic_find_cli_nodes_cmd", with_session<clic_find_cli_nodes_cmd>, BUILTIN_FILTERED},
    {"clic_cli_syntax", with_session<clic_cli_syntax>, BUILTIN_FILTERED},
    {"clic_show_list", with_session<clic_show_list>, BUILTIN_FILTERED},
    {"CLIC_SHOW_CLI_MODES_CMD", with_session<clic_show_cli_modes>, BUILTIN_FILTERED},
};

} // namespace

builtin_table_t grammar_builtins()
{
    return table;
}
