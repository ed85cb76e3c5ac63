#include "platform/runtime/cmd_frontend.h"

#include "platform/runtime/component_index.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <map>
#include <string>

cmd_globals_t cmd_globals = {"", "", ""};
int cmd_q = -1;
cmd_output_format_t cmd_output_format = CMD_OUTPUT_TEXT;
uint32_t cmd_debug_flags = 0;
uint32_t cmd_dont_fork = 0;
int cmd_last_filter_pid = 0;
int g_cmd_cid = 0;
char* g_forced_chmode = nullptr;
char* fix_prompt_name = nullptr;
int g_end_prompt_with_cr = 0;
int g_ret_code = 0;
int g_cli_machine_error = 0;
unsigned history_base = 0;
unsigned history_length = 0;

namespace {

bool is_frontend = false;
int component_index = 0;
int global_slot = 0;
int line_is_substituted = 0;
int line_is_alias = 0;

constexpr std::string_view routing_protocols[] = {"bgp",    "eigrp", "isis", "ospf",
                                                  "ospfv3", "rip",   "ripng"};

std::vector<std::string>& debug_commands_of(const char* terminal)
{
    static std::map<std::string, std::vector<std::string>> by_terminal;
    return by_terminal[terminal ? terminal : ""];
}

} // namespace

void cmd_frontend_init(int handle, cmd_output_format_t format, const char* user_name,
                       const char* session_id, const char* terminal)
{
    static std::string kept[3];
    const auto keep = [](std::string& copy, const char* text) {
        return copy.assign(text ? text : "").c_str();
    };
    cmd_globals = {keep(kept[0], user_name), keep(kept[1], terminal), keep(kept[2], session_id)};
    cmd_q = handle;
    cmd_output_format = format;
    is_frontend = true;
}

int cmd_context_is_frontend()
{
    return is_frontend;
}

int cmd_get_zeq_q()
{
    return cmd_q;
}

void cmd_output_format_set(int format)
{
    cmd_output_format = format == CMD_OUTPUT_XML ? CMD_OUTPUT_XML : CMD_OUTPUT_TEXT;
}

int cmd_output_format_get()
{
    return cmd_output_format;
}

void cmd_set_comp_index(int index)
{
    component_index = index;
}

int cmd_get_comp_index()
{
    return component_index;
}

void get_component_name(char* name, size_t size)
{
    std::snprintf(name, size, "%s", find_comp_name_from_index(component_index));
}

const char* cmd_get_sw_version()
{
    static std::string version;
    return version.assign(cli_setting("software_version", "1.0.0")).c_str();
}

int cmd_global_slot_get()
{
    return global_slot;
}

void cmd_global_slot_set(int slot)
{
    global_slot = slot;
}

void cli_set_cmdline_substituted(int substituted)
{
    line_is_substituted = substituted;
}

int cli_is_cmdline_substituted()
{
    return line_is_substituted;
}

void cli_set_alias_expanded(int expanded)
{
    line_is_alias = expanded;
}

int cli_is_alias_expanded()
{
    return line_is_alias;
}

int cli_is_router_component(const char* name)
{
    return name && std::ranges::find(routing_protocols, name) != std::end(routing_protocols);
}

void cli_save_debug_cmd(const char* line, const char* terminal)
{
    std::vector<std::string>& commands = debug_commands_of(terminal);
    std::string_view command = text_trim(line);
    const bool negated = command.starts_with("no ") || command.starts_with("undebug");
    if (negated)
        command = text_trim(command.substr(2));

    if (negated && command == "debug all")
        commands.clear();
    else if (negated)
        std::erase(commands, command);
    else if (std::ranges::find(commands, command) == commands.end())
        commands.emplace_back(command);
}

void cli_for_each_debug_cmd(const char* terminal, void (*visit)(const char*, void*), void* context)
{
    for (const std::string& command : debug_commands_of(terminal))
        visit(command.c_str(), context);
}
