#include "cli_tparser/help/program_completions.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/session/clic.h"
#include "platform/memory/segment.h"
#include "platform/values/help_label.h"

namespace {

int refuse_search(const char* what)
{
    std::printf("cli_search_command_list: Invalid %s\n", what);
    return -1;
}

} // namespace

void cli_init_search_info(cli_search_info_* search)
{
    *search = {};
}

int cli_search_command_list(cli_search_info_* search)
{
    if (!search->results || search->entry_size < 1)
        return refuse_search("result list");
    if (!search->command)
        return refuse_search("cmd");
    auto* server =
        g_cli_context_server ? static_cast<clis_c*>(cli_get_fixed_data()) : clic_g.server();
    mode_c* mode = server && search->mode ? server->mode_tree.find_mode(search->mode) : nullptr;
    if (!mode)
        return refuse_search("mode");
    parse_context_c context(server);
    context.resolve_names = !g_cli_context_server && server->get_dns_lookup();
    if (search->type == CLI_SEARCH_NEXT_TOKEN)
        cli_search_next_token(search, mode, &context);
    return 0;
}

int cli_search_next_token(cli_search_info_* search, mode_c* mode, parse_context_c* context)
{
    constexpr size_t longest_command = 1023;
    std::string text(search->command, strnlen(search->command, longest_command));
    if (!text.ends_with(' '))
        text += ' ';
    context->help_kind = '?';
    help_label_ptrs_c labels;
    mode->get_command_complete(*context, labels, text.c_str(), text.c_str() + text.size());

    if (!search->append)
        search->count = 0;
    const auto entry_size = static_cast<size_t>(search->entry_size);
    for (const help_label_c* label : labels) {
        if (search->count < search->max_entries)
            std::snprintf(search->results + static_cast<size_t>(search->count) * entry_size,
                          entry_size, "%s", label->name.c_str());
        ++search->count;
    }
    return 0;
}

void rl_array_c::sort()
{
    std::sort(begin(), end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

char** rl_array_c::get_lines() const
{
    auto** lines =
        static_cast<char**>(malloc((count() + 1) * sizeof(char*), cli_mem_type_t::container));
    if (lines)
        *std::transform(begin(), end(), lines, [this](const char* text) { return strdup(text); }) =
            nullptr;
    return lines;
}

void rl_array_c::make_readline_lcd(const char* line)
{
    if (count() == 0)
        return;
    sort();
    const char* last_blank = std::strrchr(line, ' ');
    const std::string_view typed = last_blank ? last_blank + 1 : "";

    std::optional<std::string_view> first_match;
    std::optional<std::string_view> common; // what the texts share behind the typed part
    for (const std::string_view text : *this) {
        if (text.starts_with(' ') || text.size() < typed.size())
            continue;
        if (last_blank && !first_match && text.starts_with(typed))
            first_match = text;
        const std::string_view rest = text.substr(typed.size());
        if (!common)
            common = rest.substr(0, rest.find(' '));
        common = std::string_view(common->begin(), std::ranges::mismatch(*common, rest).in1);
    }
    const std::string front(first_match.value_or((*this)[0]));
    push_front(front.substr(0, typed.size() + common.value_or("").size()));
}
