// What stands between a parsed command and its handler: validation and confirmation.
#include "cli_private/dispatch/legacy_handlers.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/handlers/libraries.h"
#include "cli_tirel/interfaces/ifindex.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/values/msg.h"
#include "platform/values/ranges.h"
#include "qel/handler.h"

#include <dlfcn.h>

namespace {

// A verdict of 1 or more lets the command run, -1 and -2 pass the decision to the interface check,
// and other values, 0 included, refuse it.
constexpr int allowed = 1;

bool defers_to_interface_check(int verdict)
{
    return verdict == -1 || verdict == -2;
}

/// Cuts `text` at its first '/' and gives what followed; nothing without one.
std::optional<std::string> cut_at_slash(std::string& text)
{
    // A slash at the very end gives an empty string, which is not the same as nothing.
    const size_t slash = text.find('/');
    if (slash == text.npos)
        return std::nullopt;
    std::string rest = text.substr(slash + 1);
    text.resize(slash);
    return rest;
}

std::optional<qel_intf_range_t_> interfaces_of(const tlv_c& arg)
{
    if (const auto* one = arg.type == tlv_type::interface ? arg.as<qel_intf_t_>() : nullptr) {
        // One interface is treated as a range of one, so callers handle a single form. The type
        // mask is carried over because the table row is looked up by it.
        qel_intf_range_t_ range = intf_range_of(one->ifindex);
        range.type_mask = one->type_mask;
        return range;
    }
    const bool is_range =
        arg.type == tlv_type::interface_range || arg.type == tlv_type::interface_name_range;
    if (const auto* range = is_range ? arg.as<qel_intf_range_t_>() : nullptr)
        return *range;
    return std::nullopt;
}

} // namespace

void* find_named_function(const std::string& function, const std::string& library)
{
    // Without a library the process's own symbols are searched, and a miss gives null without a
    // message. The library case prints why it failed.
    if (library.empty())
        return dlsym(RTLD_DEFAULT, function.c_str());
    const std::string file = tirel_module_file(library.c_str());
    void* module = find_dlopen_handle(file.c_str());
    void* symbol = module ? dlsym(module, function.c_str()) : nullptr;
    if (!module)
        std::printf("Error: cant dlopen library %s\n", file.c_str());
    else if (!symbol)
        std::printf("Error: cant find function %s\n", function.c_str());
    return symbol;
}

int dl_runtime_cmd_arg_check(param_info_cpp_* block, command_token_data_c& command,
                             char** error_text)
{
    // FUNCTION[/LIBRARY[/ARGUMENT]]
    std::string function = command.validate_handler.c_str();
    // Each cut shortens its source, so the order matters: "f/lib/x" first leaves "f" and "lib/x",
    // and the second cut leaves "lib" and "x". A missing library becomes empty text, a missing
    // argument is passed as null.
    std::string library = cut_at_slash(function).value_or("");
    const std::optional<std::string> argument = cut_at_slash(library);
    void* symbol = function.empty() ? nullptr : find_named_function(function, library);
    if (!symbol)
        return allowed;
    return reinterpret_cast<cli_validate_function_t>(symbol)(
        block, command.handler_sap, command.handler_function.c_str(), command.command_id,
        command.command_name.c_str(), argument ? argument->c_str() : nullptr, error_text);
}

bool perform_runtime_cmd_arg_check(param_info_cpp_* block, command_token_data_c& command,
                                   tlv_ptrs_c& args)
{
    char* text = nullptr;
    const int verdict = dl_runtime_cmd_arg_check(block, command, &text);
    // The handler hands over the text it allocated; this owner frees it on each way out, also when
    // the command is allowed. It must therefore come from malloc.
    const std::unique_ptr<char, void (*)(void*)> owned(text, std::free);
    if (verdict >= allowed)
        return true;
    // The interface check prints its own error, so the generic message below is skipped.
    if (defers_to_interface_check(verdict))
        return verify_cond_must_exist_interfaces(args, static_cast<int>(block->no_form)) == 0;
    std::printf("Error: %s\n", text ? text : "command not allowed with those arguments");
    return false;
}

bool check_command_arguments(tlv_ptrs_c& args, command_token_data_c& command, const char* line,
                             const char* mode)
{
    // Without a handler, no block is built at all.
    if (command.validate_handler.empty())
        return true;
    // A message's own fields are no arguments, and would not all fit into the block.
    tlv_ptrs_c typed;
    for (const tlv_c* arg : args)
        if (!arg->label_view().starts_with("_CLI_") && arg->label_view() != field::mode_tag)
            typed.add(*arg);
    const legacy_param_ptr block(create_legacy_param(typed, command, line, mode));
    // A block that cannot be built counts as a refusal. The handler sees the filtered arguments,
    // not the ones passed in.
    return block && perform_runtime_cmd_arg_check(block.get(), command, typed);
}

// The mask must be equal to a row's mask, not merely overlap it. The result points into the table
// and is null when no row fits.
interface_table_entry_* find_ite(uint64_t mask)
{
    const auto rows = interface_table_rows();
    const auto row = std::ranges::find(rows, mask, &interface_table_entry_::mask);
    return row == rows.end() ? nullptr : &*row;
}

int verify_cond_must_exist_interfaces(tlv_ptrs_c& args, int no_form)
{
    // In the server's context nothing is checked, and 0 reports success.
    if (g_cli_context_server)
        return 0;
    for (const tlv_c* arg : args) {
        // Arguments without the flag, and flagged ones that are no interface, yield no range and
        // are passed over, as are types without a table row.
        auto range = arg->flags & token_flag::cond_must_exist ? interfaces_of(*arg) : std::nullopt;
        const interface_table_entry_* row = range ? find_ite(range->type_mask) : nullptr;
        const pnode_t node{arg->token_id, arg->command_id};
        const char* message = "";
        // The first failing range ends the check, so at most one error is printed. The token and
        // command ids tell the verifier which argument is meant.
        if (row && tirel_ifindex_verify(row, &*range, &message, no_form, &node) < 0) {
            std::string names;
            append_range_text(names, *range);
            std::printf("Error: %s: %s\n", message, names.c_str());
            return -1;
        }
    }
    return 0;
}

int cli_can_I(tlv_ptrs_c& args, command_token_data_c& command)
{
    // No question is asked when there is none, or when it belongs to the other form: a line with
    // the keyword "no" skips a question marked for the yes form, any other line skips one marked
    // for the no form.
    if (command.proceed_question.empty() ||
        command.has(args.has_keyword("no") ? attribute::yes_form_only : attribute::no_form_only))
        return 1;

    std::string question = command.proceed_question.c_str();
    for (const tlv_c* arg : args) {
        const std::string_view label = arg->label_view();
        const size_t at = question.find(label);
        // The first occurrence of an argument's label is replaced by its value: "Delete NAME?"
        // with NAME set to abc asks "Delete abc?". An empty label would match at position 0, hence
        // the test. Secrets show up as the mask.
        if (arg->type != tlv_type::keyword && !label.empty() && at != question.npos)
            question.replace(at, label.size(),
                             cli_is_secret(*arg) ? std::string(CLI_MASK) : arg->to_string());
    }
    return cli_can_i(question.c_str(), command.has(attribute::default_to_no));
}
