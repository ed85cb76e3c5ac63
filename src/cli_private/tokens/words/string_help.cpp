#include "cli_private/common/switches.h"
#include "cli_private/grammar/cli_alias_map.h"
#include "cli_private/tokens/runtime/cli_dynamic_token.h"
#include "cli_private/tokens/runtime/match_dynamic.h"
#include "cli_private/tokens/runtime/process_tokens.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/text_handlers.h"
#include "platform/system/process_ids.h"
#include "platform/values/text.h"

namespace {

/// The help text of a dynamic string may hold two markers: "BEFORE __left__ AFTER __nil__ NONE".
/// Each value is then explained between BEFORE and AFTER, and the lack of any value by NONE.
class dynamic_help_text_c {
public:
    explicit dynamic_help_text_c(std::string_view help) : m_text(help)
    {
        m_when_none = split("__nil__");
        m_after_value = split("__left__");
    }

    std::string for_item(const dynamic_item_c& item) const
    {
        if (!m_after_value)
            return item.help.c_str();
        return std::string(m_text) + item.keyword.c_str() + std::string(*m_after_value);
    }

    std::string for_no_items() const
    {
        if (m_when_none)
            return std::string(*m_when_none);
        return std::string(m_text) + " (There is another command that will instantiate values for "
                                     "this command, run that command first)";
    }

private:
    /// Cuts the text at the marker, and gives what followed it.
    std::optional<std::string_view> split(std::string_view marker)
    {
        const size_t at = m_text.find(marker);
        if (at == std::string_view::npos)
            return std::nullopt;
        const std::string_view tail = m_text.substr(at + marker.size());
        m_text = m_text.substr(0, at);
        return tail;
    }

    std::string_view m_text;
    std::optional<std::string_view> m_after_value;
    std::optional<std::string_view> m_when_none;
};

} // namespace

void string_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const auto& string = static_cast<const string_token_data_c&>(*data);
    const bool only_listed_values = string.has(string_flag::dynamic) &&
                                    !string.has(string_flag::can_miss) && !g_cli_verify_mode;
    if (string.has(string_flag::alias_map) || only_listed_values)
        return;
    const bool quoted = string.has(string_flag::quoted) && string.has(string_flag::quote_check);
    labels.add(help_with_max_size(string, string.max_length).c_str(), quoted ? "\"WORD\"" : label(),
               false, true, string.default_value.c_str());
}

void string_token_handler_c::add_alias_map_help(parse_context_c& ctx, pnode_c& node,
                                                const char* prefix, help_label_ptrs_c& labels)
{
    if (!ctx.lists.alias_maps || !node.data_as<string_token_data_c>()->has(string_flag::alias_map))
        return;
    alias_map_c* alias = nullptr;
    for (int index = 0; ctx.lists.alias_maps->find_partial_match(prefix, index, alias); ++index) {
        if (alias->privilege > ctx.privilege)
            continue;
        std::string help;
        for (const char* command : alias->values)
            help.append(help.empty() ? "" : "; ").append(command);
        if (ctx.help_kind == '?')
            help = "Alias for '" + help + "'";
        labels.add(help.c_str(), alias->name.c_str(), true, true);
    }
}

void string_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c& node,
                                              const char* prefix, help_label_ptrs_c& labels)
{
    const auto& data = *node.data_as<string_token_data_c>();
    if (!data.has(string_flag::dynamic) || !ctx.lists.dynamic_tokens || g_cli_verify_mode)
        return;

    const dynamic_help_text_c help(data.help);
    const dynamic_token_c* token = find_run_time_token(
        *ctx.lists.dynamic_tokens, run_time_token_name(node), data.has(string_flag::per_process));
    if (!token || token->items.empty()) {
        labels.add(help.for_no_items().c_str(), "...nil...(no value yet)", false, true);
        return;
    }

    const auto pid = static_cast<uint32_t>(dreft_get_thread_pid());
    for (const dynamic_item_c* item : token->items) {
        if (!dynamic_item_begins(*item, prefix, nullptr) || !dynamic_item_in_session(*item) ||
            (data.has(string_flag::per_process) && item->pid != pid))
            continue;
        std::string name = item->keyword.c_str();
        if (data.has(string_flag::can_miss))
            name += " (no abbrev)";
        labels.add(help.for_item(*item).c_str(), name.c_str(), true, true);
    }
}
