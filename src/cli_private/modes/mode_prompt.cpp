// The text of a mode's prompt.
#include "cli_private/common/switches.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/aaa/static_role.h"
#include "platform/values/text.h"

#include <cstdlib>

char* g_remote_prompt;

namespace {

constexpr std::string_view host_mark = "%s";
constexpr size_t max_substituted_template = 89;
constexpr size_t max_host_length = 254;
constexpr size_t max_peer_length = 99;

// The first of these that is in force shows in the mode's part of the prompt.
struct substitution_t {
    bool (*in_force)();
    std::string_view from;
    std::string_view to;
};

constexpr substitution_t substitutions[] = {
    {cli_permission_config_session, "(config", "(config-s"},
    {cli_permission_config_wpx, "(config-if", "(config-port-prof"},
    {[] { return g_config_profile_mode != 0; }, "(config", "(config-profile"},
    {[] { return g_maintenance_profile_mode != 0; }, "(config", "(config-mm-profile"},
};

std::string substituted(std::string_view mode_part)
{
    std::string text(mode_part);
    const auto* substitution =
        std::ranges::find_if(substitutions, [](const auto& entry) { return entry.in_force(); });
    if (substitution == std::end(substitutions))
        return text;
    const size_t at = text.find(substitution->from);
    if (at == std::string::npos)
        return text;
    if (host_mark.size() + text.size() > max_substituted_template)
        return "toolong";
    return text.replace(at, substitution->from.size(), substitution->to);
}

bool is_enabled_to_full_privilege()
{
    const char* level = std::getenv("CURR_PRIV_LEVEL");
    return level && text_to_number<int>(text_trim(level)) == 15 && std::getenv("PRIV_ENABLE_MODE");
}

std::string host_part(const char* host)
{
    std::string text(std::string_view(host && *host ? host : "switch").substr(0, max_host_length));
    if (g_cli_sup_state == SUP_STATE_STANDBY)
        text += "(standby)";
    if (is_enabled_to_full_privilege())
        text += "-enable";
    if (g_maintenance_mode)
        text += "(maint-mode)";
    return text;
}

std::string standard_prompt(std::string_view mode_template, const char* context, const char* host,
                            const char* prefix)
{
    std::string text = host_part(host);
    if (g_send_to_yelt)
        text += text_format(">%s", g_send_to_yelt).substr(0, max_peer_length);
    if (context)
        text += text_format("%%%s", context);

    std::string mode_part = substituted(mode_template);
    if (prefix && *prefix) {
        text += prefix;
        // "(outer)" and "(inner)" are joined as "(outer-inner)".
        if (mode_part.starts_with('(')) {
            text.back() = '-';
            mode_part.erase(0, 1);
        }
    }
    return text + mode_part;
}

// Escapes other than the mode's stay as they are, for the caller to expand.
std::string custom_prompt(std::string_view mode_part, std::string_view format)
{
    std::string text;
    while (!format.empty()) {
        const auto piece = format.substr(0, format[0] == '\\' ? 2 : 1);
        text += piece == "\\M" ? mode_part : piece;
        format.remove_prefix(piece.size());
    }
    return text;
}

} // namespace

int cli_set_remote_prompt(const char* text)
{
    const std::string prompt =
        text_format("%%s%s", text && std::strcmp(text, "()") != 0 ? text : "");
    std::free(g_remote_prompt);
    g_remote_prompt = ::strdup(prompt.c_str());
    return g_remote_prompt ? static_cast<int>(prompt.size()) : -1;
}

const char* mode_tree_c::get_prompt(string_c& out, const char* path, const char* format,
                                    const char* context, const char* host, const char* prefix) const
{
    const mode_c* mode = find_mode(path ? path : "");
    if (!mode)
        return nullptr;

    const std::string_view whole = g_remote_prompt ? g_remote_prompt : mode->get_prompt();
    std::string text;
    if (!whole.starts_with(host_mark))
        text = format ? "\\$ " : whole;
    else if (format)
        text = custom_prompt(whole.substr(host_mark.size()), format);
    else
        text = standard_prompt(whole.substr(host_mark.size()), context, host, prefix);
    if (g_xmlin_mode)
        text += "(xmlin)";
    out.assign(text);
    return out.c_str();
}
