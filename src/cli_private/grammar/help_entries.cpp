#include "cli_private/grammar/help_entries.h"

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/pnode_ref.h"
#include "platform/system/control_c.h"
#include "platform/values/help_label.h"
#include "platform/values/text.h"

int g_deep_help;

namespace {

std::string range_suffix(const pnode_c& node)
{
    using enum token_type_t;
    const token_type_t type = node.data ? node.token_type : none;
    if (type == integer || type == integer_range || type == integer_mrange) {
        const auto& data = *node.data_as<integer_token_data_c>();
        if (data.minimum != 0 && data.maximum != INT32_MAX)
            return text_format(":%d-%d", data.minimum, data.maximum);
    } else if (type == uinteger || type == uinteger_range) {
        const auto& data = *node.data_as<uinteger_token_data_c>();
        if (data.range_valid)
            return text_format(":%u-%u", data.minimum, data.maximum);
    }
    return "";
}

/// The words of the path before `step`, as the command has them: a keyword in full, a value as
/// the executed line spells it ("5" for "05").
std::string words_before(const pnode_ref_c& step)
{
    std::vector<std::string> words;
    for (const pnode_ref_c* earlier = step.parent; earlier && earlier->parent;
         earlier = earlier->parent) {
        const pnode_c& node = *earlier->node;
        if (node.is_keyword() && node.data)
            words.emplace_back(node.data_as<keyword_token_data_c>()->keyword.view());
        else if (earlier->tlv.type != tlv_type::none)
            words.push_back(earlier->tlv.to_string());
        else if (earlier->word_start && earlier->rest)
            words.emplace_back(text_trim({earlier->word_start, earlier->rest}));
    }
    std::string text;
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        text.append(text.empty() ? "" : " ").append(*word);
    return text;
}

} // namespace

std::string signature_of(const pnode_c& node)
{
    if (node.is_keyword())
        return node.data ? node.data_as<keyword_token_data_c>()->keyword.c_str()
                         : node.name.c_str();
    if (node.token_type != token_type_t::enumeration || !node.data)
        return "<" + (token_type_name(node.token_type) + range_suffix(node)) + ">";
    std::string labels;
    for (const enum_item_c* item : node.data_as<enum_token_data_c>()->items)
        labels.append(labels.empty() ? "" : "|").append(item->label.view());
    return "<" + labels + ">";
}

void add_help_entry(parse_context_c& ctx, pnode_ref_c* step, const char* text,
                    help_label_ptrs_c& help)
{
    if (!step)
        return;
    while (is_space(*text))
        ++text;
    help.step = step;
    pnode_c& node = *step->node;
    if (g_deep_help == deep_help_by_syntax)
        return add_deep_help_syntax(node, text, help);
    if (g_deep_help != 0)
        return add_deep_help_list(node, text, help);
    if (step->hidden || !online_help_count_ok(step))
        return;

    const uint32_t first = help.count();
    clip_add_help(node, text, help);
    clip_add_dynamic_help(ctx, node, text, help);
    clip_add_alias_map_help(ctx, node, text, help);
    if (first == help.count())
        return;
    const std::string before = words_before(*step);
    for (uint32_t index = first; index < help.count(); ++index) {
        help[index]->node = &node;
        help[index]->words_before = before;
    }
}

bool online_help_count_ok(const pnode_ref_c* step)
{
    const pnode_c& node = *step->node;
    return !node.data || node.data->count == 0 ||
           step->arg_count_in_path(node.name.c_str()) < node.data->count;
}

void add_deep_help_list(pnode_c& node, const char*, help_label_ptrs_c& help)
{
    if (cmd_control_c_check())
        return;
    if (help.empty()) {
        std::printf("?\n");
        help.add("", "", false, false, "");
    }
    pnode_ptrs_c stack;
    stack.append(&node);
    print_command_signatures(node, stack, help);
}

bool print_command_signatures(pnode_c& node, pnode_ptrs_c& stack, help_label_ptrs_c& help)
{
    if (node.is_command_end()) {
        if (stack.empty())
            return false;
        std::string signature;
        for (uint32_t index = 0; index + 1 < stack.count(); ++index)
            signature += signature_of(*stack[index]) + " ";
        std::printf("cmd: %s<cr>\n", signature.c_str());
        return !cmd_control_c_check();
    }
    if (cmd_control_c_check())
        return false;

    pnode_ptrs_c following;
    node.add_adjacent(&following);
    for (pnode_c* next : following) {
        // A repetition is followed once.
        if (stack.position_of(next) >= 0)
            continue;
        stack.append(next);
        const bool go_on = print_command_signatures(*next, stack, help);
        stack.pop();
        if (!go_on)
            return false;
    }
    return true;
}

void add_deep_help_syntax(pnode_c& node, const char*, help_label_ptrs_c& help)
{
    pnode_ptrs_c ends;
    node.find_name(pnode_name::command_end, ends);
    for (const pnode_c* end : ends)
        if (const command_token_data_c* command = end->command())
            std::printf("%s: %s\n", command->component.c_str(), command->syntax.c_str());
    if (help.empty()) {
        help.add("", "", true, false);
        std::printf("?\n");
    }
}
