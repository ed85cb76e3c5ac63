// The ways into the command search: finding a command, helping, and listing commands.

#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/cli_parse_tree.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/grammar/parse_context.h"
#include "platform/log/debug.h"
#include "platform/values/help_label.h"

namespace {

void print_origin(const command_token_data_c& command)
{
    std::printf("Filename %s\n",
                command.cmd_info ? command.cmd_info->file_name.c_str() : "Not available");
    if (command.handler_kind == handler_kind_t::component)
        std::printf("Command-name %s\nComponent-name %s\n", command.command_name.c_str(),
                    command.component.c_str());
    else if (command.handler_kind == handler_kind_t::sap)
        std::printf("Sap %d Command-ID %d\n", command.handler_sap, command.command_id);
    else if (command.handler_kind == handler_kind_t::function)
        std::printf("Function %s Library %s\n", command.handler_function.c_str(),
                    command.handler_library.c_str());
}

bool is_command_end(const help_label_c& label)
{
    return label.name.find("<CR>") != std::string::npos;
}

/// Writes the commands that can be reached by appending help's candidates to a line.
class command_lister_c {
public:
    command_lister_c(parse_tree_c& tree, parse_context_c& ctx, FILE* stream)
        : m_tree(tree), m_ctx(ctx), m_stream(stream), m_caret(ctx.error_position)
    {
    }
    /// The errors point into lines that are gone.
    ~command_lister_c() { m_ctx.errors.clear(); }

    void list(const std::string& line)
    {
        help_label_ptrs_c labels;
        m_ctx.error_position = nullptr;
        m_tree.get_command_complete(m_ctx, labels, line.c_str(), line.c_str() + line.size());
        for (const help_label_c* label : labels) {
            if (is_command_end(*label))
                std::fprintf(m_stream, "%s\n", line.c_str());
            else if (label->name.find("WORD") == std::string::npos)
                follow(line, *label);
        }
    }

    void follow(const std::string& line, const help_label_c& label)
    {
        // A repetition, or the rest of a line, would be offered without end.
        if (std::ranges::count(m_path, label.node) > 0)
            return;
        m_path.push_back(label.node);
        list(line + label.name + " ");
        m_path.pop_back();
    }

private:
    parse_tree_c& m_tree;
    parse_context_c& m_ctx;
    FILE* m_stream;
    scoped_value_c<const char*> m_caret;
    std::vector<const pnode_c*> m_path;
};

} // namespace

command_token_data_c* parse_tree_c::get_command(parse_context_c& ctx, const char* line,
                                                const char* end)
{
    ctx.help_mode = false;
    if (!ctx.error_position)
        ctx.error_position = line;
    help_label_ptrs_c unused;
    const pnode_c* found = get_cmd_node_breadth_first_search(ctx, root, line, end, false, unused);
    command_token_data_c* command = found ? found->command() : nullptr;
    if (!command)
        return nullptr;
    ctx.command_attributes = command->attributes;
    if (g_cli_lib_debug_filter & trace_bit::parameter_block) [[unlikely]]
        print_origin(*command);
    return command;
}

int parse_tree_c::get_command_complete(parse_context_c& ctx, help_label_ptrs_c& help,
                                       const char* line, const char* end)
{
    ctx.help_mode = true;
    if (!ctx.error_position)
        ctx.error_position = line;
    help.set_args(ctx);
    get_cmd_node_breadth_first_search(ctx, root, line, end, true, help);
    return static_cast<int>(help.count());
}

void parse_tree_c::recursive_complete(parse_context_c& ctx, const char* line, const char*,
                                      FILE* stream)
{
    command_lister_c(*this, ctx, stream).list(line);
}

void parse_tree_c::force_auto_complete(parse_context_c& ctx, help_label_ptrs_c& help, FILE* stream,
                                       const char* line, const char* end)
{
    // The list may hold the candidates of another tree already.
    const uint32_t first = help.count();
    get_command_complete(ctx, help, line, end);
    command_lister_c lister(*this, ctx, stream);
    for (uint32_t index = first; index < help.count(); ++index)
        if (!is_command_end(*help[index]))
            lister.follow(line, *help[index]);
}
