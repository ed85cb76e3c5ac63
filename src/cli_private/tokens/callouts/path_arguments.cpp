#include "cli_private/tokens/callouts/path_arguments.h"

#include "cli_private/common/session_seam.h"
#include "cli_tirel/params/cli_tirel_params.h"

void clip_collect_path_tlvs(tlv_ptrs_c& list, const pnode_ref_c* step)
{
    list.clear();
    // The step without a parent stands for the root of the tree, not for a word.
    std::vector<const pnode_ref_c*> backwards;
    for (step = step ? step->parent : nullptr; step && step->parent; step = step->parent)
        backwards.push_back(step);

    for (; !backwards.empty(); backwards.pop_back()) {
        const pnode_ref_c& earlier = *backwards.back();
        tlv_c argument = earlier.tlv;
        if (const token_data_c* data = earlier.node->data) {
            argument.token_id = data->tid;
            argument.command_id = data->cid;
            argument.flags = data->flags;
        }
        list.add(argument);
        if (earlier.continued) {
            tlv_c continuation;
            continuation.set_record(tlv_type::continuation, line_continuation, int32_t{1},
                                    line_continuation);
            list.add(continuation);
        }
    }
}

void* tlv_2_msg_handle(tlv_ptrs_c& args, const char* text, command_token_data_c& command)
{
    tlv_ptrs_c all;
    if (add_stack_args_to_tlv_ptrs(all) == -1 || !all.add(args))
        return nullptr;
    const legacy_param_ptr block(create_legacy_param(all, command, text, nullptr));
    return block ? cmd_paraminfo_to_rxhandle(block.get()) : nullptr;
}

void callout_handle_deleter_t::operator()(void* handle) const
{
    cmd_paraminfo_to_rxhandle_free(handle);
}

tlv_ptrs_c path_arguments(const parse_context_c& ctx)
{
    tlv_ptrs_c arguments;
    if (ctx.current_step)
        clip_collect_path_tlvs(arguments, ctx.current_step);
    else
        arguments.add(ctx);
    return arguments;
}

callout_handle_ptr path_handle(const parse_context_c& ctx, const char* purpose)
{
    tlv_ptrs_c arguments = path_arguments(ctx);
    command_token_data_c no_command;
    return callout_handle_ptr(tlv_2_msg_handle(arguments, purpose, no_command));
}
