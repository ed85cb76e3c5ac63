#include "cli_private/tokens/callouts/dynamic_values.h"

#include "cli_private/common/session_seam.h"
#include "cli_private/common/switches.h"
#include "cli_private/tokens/callouts/path_arguments.h"
#include "cli_private/tokens/callouts/user_library_calls.h"
#include "cli_private/tokens/runtime/cli_dynamic_keywords.h"

namespace {

/// In a profile a mode may have been entered with a parameter, about which no library can say.
bool inside_parameterized_mode()
{
    if (!g_config_profile_mode)
        return false;
    tlv_ptrs_c arguments;
    add_stack_args_to_tlv_ptrs(arguments);
    return std::ranges::any_of(arguments, [](const tlv_c* argument) {
        return argument->type == tlv_type::text &&
               (argument->text()[0] == '$' || std::strstr(argument->text(), " $"));
    });
}

} // namespace

bool keyword_dynamic_available(parse_context_c& ctx, const char* function_text, const char* text)
{
    if (function_text[0] == '$')
        return ctx.lists.dynamic_keywords && ctx.lists.dynamic_keywords->find(function_text + 1);
    if (inside_parameterized_mode())
        return true;
    const callout_handle_ptr handle = path_handle(ctx, "dynamic int range get");
    return handle && call_keyword_def_get(function_text, handle.get(), text);
}

bool enum_dynamic_range_get(parse_context_c& ctx, const char* text, const enum_token_data_c& data,
                            enum_token_data_c& out)
{
    const callout_handle_ptr handle = path_handle(ctx, "dynamic enum range get");
    cmd_dyn_enum_def_s answer{};
    if (!handle || !call_enum_def_get(data.dynamic_function.c_str(), handle.get(), text, &answer))
        return false;

    const size_t count = std::min<size_t>(answer.count, CMD_DYN_ENUM_MAX_VALUES);
    for (const int32_t value : std::span(answer.values, count)) {
        const auto item = std::ranges::find(data.items, value, &enum_item_c::value);
        if (item == data.items.end())
            std::printf("invalid enum value %d", value);
        else
            out.add_enum((*item)->label.c_str(), value, (*item)->help.c_str());
    }
    return true;
}

int integer_dynamic_range_get(parse_context_c& ctx, pnode_c&, const char* text,
                              integer_token_data_c* data)
{
    const callout_handle_ptr handle = path_handle(ctx, "dynamic int range get");
    cmd_integer_minmax_s bounds{.min = data->minimum, .max = data->maximum};
    if (!handle ||
        !call_integer_minmax_get(data->dynamic_function.c_str(), handle.get(), text, &bounds))
        return 0;
    // Not set_range: reversed bounds from a library leave no valid value, rather than every value.
    data->minimum = bounds.min;
    data->maximum = bounds.max;
    data->range_valid = true;
    data->dynamic = false;
    data->dynamic_function.reset();
    return 1;
}

char* integer_dynamic_help_get(parse_context_c& ctx, pnode_c&, const char* text,
                               const integer_token_data_c* data)
{
    const callout_handle_ptr handle = path_handle(ctx, "dynamic int range help");
    if (!handle)
        return nullptr;
    return call_integer_dynamic_help_get(data->dynamic_function.c_str(), handle.get(), text);
}
