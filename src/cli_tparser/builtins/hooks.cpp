#include "cli_tparser/builtins/builtins.h"

namespace {

struct hook_t {
    output_pipeline_c pipeline;
    mode_stack_c* stack;
    filter_c* filter; ///< what the stack had before
};

/// The innermost last.
std::vector<hook_t> open_hooks;

} // namespace

int clic_pre_command_hook(_cli_data_t* data, void* context)
{
    auto* session = static_cast<clic_c*>(context);
    if (!session)
        return CLI_ERROR;
    session->clear_pending_command();
    session->idle_timer.restart();
    if (data)
        cli_flush(data);

    string_array_c commands;
    commands.swap(session->pager.commands());
    clic_xlate_filter_commands(commands, session->terminal.length, session->terminal.width);
    output_pipeline_c pipeline;
    const bool only_copies = commands.count() == 1 && commands[0] == filter_word::chai;
    if (!only_copies && !pipeline.start(*session, commands))
        return CLI_ERROR;

    mode_stack_c& stack = session->dispatcher().get_mode_stack();
    open_hooks.push_back({std::move(pipeline), &stack, stack.get_filter()});
    stack.set_filter(nullptr);
    return CLI_OK;
}

int clic_post_command_hook(_cli_data_t* data, void* context)
{
    if (!context || open_hooks.empty())
        return CLI_ERROR;
    if (data)
        cli_flush(data);
    hook_t& hook = open_hooks.back();
    const bool filtered = hook.pipeline.finish();
    hook.stack->set_filter(hook.filter);
    open_hooks.pop_back();
    return filtered ? CLI_OK : CLI_ERROR;
}
