// The directives that open a command, build its graph, and mark nodes of that graph.
#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/directives/command_directives.h"
#include "cli_private/definitions/directives/statement_words.h"
#include "cli_private/definitions/reader_state.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/modes/cli_mode_tree.h"

namespace {

constexpr int configuration_privilege = 15;
constexpr int exec_privilege = 10;

// Commands that enter and leave modes, and pipes, are typed without a prefix word.
bool is_exempt_from_prefix(std::string_view syntax)
{
    return syntax.starts_with("[no] interface") || syntax == "configure [terminal]" ||
           syntax == "exit" || syntax == "end" || syntax.starts_with("\"|") ||
           syntax.starts_with("'|");
}

// The record of the command's end; null before it has a syntax.
command_token_data_c* command_record(parse_tree_c& graph)
{
    pnode_ptrs_c ends;
    return graph.get_node_by_label(pnode_name::command_end, ends) == 1 ? ends[0]->command()
                                                                       : nullptr;
}

int add_keys(parse_tree_c& graph, const tlv_ptrs_c& args,
             string_array_c command_token_data_c::*list)
{
    command_token_data_c* record = command_record(graph);
    if (!record)
        return 0;
    for (const char* key : all_texts(args, "<key>"))
        (record->*list).add(key);
    return 1;
}

// Calls `mark` for the nodes of every <key>. `noun` begins the message for a key that has none.
template <typename Mark>
int mark_keys(parse_tree_c& graph, const tlv_ptrs_c& args, const char* noun, Mark mark)
{
    for (const char* key : all_texts(args, "<key>")) {
        pnode_ptrs_c nodes;
        if (graph.get_node_by_label(key, nodes) == 0) {
            cmdfile_error("%s not found in syntax - %s", noun, key);
            return 0;
        }
        for (pnode_c* node : nodes)
            mark(*node);
    }
    return 1;
}

bool find_tag(parse_tree_c& graph, const char* tag, pnode_ptrs_c& nodes)
{
    if (graph.get_node_by_label(tag, nodes) == 0)
        cmdfile_error("Couldn't find tag '%s'\n", tag);
    return !nodes.empty();
}

} // namespace

int command_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args,
                      cmd_data_c& command)
{
    // The unfinished command is dropped, so that nothing of it gets into this one.
    const bool unfinished = command.is_open;
    if (unfinished)
        cmdfile_error("Missing end in last command");
    graph.root.reset();
    graph.set_name(args.string_or("<command-name>"));
    command.open();
    return !unfinished;
}

int trap_processor(mode_tree_c& modes, parse_tree_c& graph, const tlv_ptrs_c& args,
                   cmd_data_c& command)
{
    const int result = command_processor(modes, graph, args, command);
    command.trap = true;
    return result;
}

int syntax_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c& command)
{
    const auto pieces = all_texts(args, "<syntax>");
    const bool exempt = pieces.empty() || is_exempt_from_prefix(pieces.front());
    g_escape_prepend_quon = !g_prepend_quon || exempt;

    std::string syntax;
    if (g_prepend_tirel && !exempt) {
        syntax = "tirel ";
        g_added_tirel_keyword = 1;
    }
    for (const char* piece : pieces)
        syntax.append(piece).push_back(' ');
    if (syntax.find_first_not_of(' ') == std::string::npos) {
        cmdfile_error("Missing <syntax>");
        return 0;
    }
    if (!graph.parse_syntax(syntax.c_str()))
        return 0;
    if (simple_lexer_c::starts_with(syntax.c_str(), "clear"))
        command.privilege = configuration_privilege;
    return 1;
}

int mode_processor(mode_tree_c& modes, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    for (const char* path : all_texts(args, "<mode>")) {
        const mode_c* mode = modes.get_mode(path, 0);
        if (!mode) {
            cmdfile_error("Invalid mode '%s'\n", path);
            return 0;
        }
        if (!command.mode.empty()) {
            command.further_modes.emplace_back(path);
            continue;
        }
        command.mode = path;
        if (mode->is_config())
            command.privilege = configuration_privilege;
        else if (command.privilege == cmd_data_c::no_privilege)
            command.privilege = exec_privilege;
    }
    return 1;
}

int chmode_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.chmode_mode = args.string_or("<mode>", command.chmode_mode.c_str());
    if (const char* tag = args.string_or("<tag>", nullptr)) {
        pnode_ptrs_c nodes;
        if (!find_tag(graph, tag, nodes))
            return 0;
        command.chmode_tag = tag;
    }
    if (args.has_keyword("dynamic"))
        command.attributes.set(attribute::chmode_dynamic);
    return 1;
}

int comp_tag_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args,
                       cmd_data_c& command)
{
    const char* tag = args.string_or("<tag>");
    pnode_ptrs_c nodes;
    if (!find_tag(graph, tag, nodes))
        return 0;
    command.component_tag = tag;
    for (pnode_c* node : nodes)
        if (node->data)
            node->data->is_component_tag = true;
    return 1;
}

int key_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c&)
{
    return add_keys(graph, args, &command_token_data_c::keys);
}

int additive_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c&)
{
    return add_keys(graph, args, &command_token_data_c::additive);
}

int grade_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c&)
{
    command_token_data_c* record = command_record(graph);
    if (!record)
        return 0;
    record->grade.add(args.has_keyword("up") ? "up" : "down");
    record->grade.add(args.string_or("<version>"));
    record->grade.add(args.string_or("<format>"));
    return 1;
}

int hidden_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c& command)
{
    const int found = mark_keys(graph, args, "token", [](pnode_c& node) {
        if (node.data)
            node.data->hidden = true;
        else
            cmdfile_warning("hidden token '%s' not defined prior to token (will be visible)",
                            node.name.c_str());
    });
    if (found)
        command.privilege = configuration_privilege;
    return found;
}

int count_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c&)
{
    const auto count = static_cast<uint8_t>(args.integer_or("<count>"));
    return mark_keys(graph, args, "Key", [count](pnode_c& node) {
        if (node.data)
            node.data->count = count;
    });
}

int obfuscate_log_processor(mode_tree_c&, parse_tree_c& graph, const tlv_ptrs_c& args, cmd_data_c&)
{
    return mark_keys(graph, args, "Key", [](pnode_c& node) {
        if (node.data)
            node.data->flags |= token_flag::obfuscate_log;
    });
}
