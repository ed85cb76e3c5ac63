#include "platform/runtime/debug_requests.h"

#include "platform/runtime/component.h"

#include <malloc.h>

int cli_debug_requests = 0;

namespace {

int print_flags(_cli_data_t* data, bool all)
{
    for (const auto& [name, flag] : cli_debug_booleans())
        if (all || *flag)
            cli_cmd_printf(data, "%s: %s is %s\n", cli_component_g.full_name.c_str(), name.c_str(),
                           *flag ? "on" : "off");
    return CLI_OK;
}

int set_flags(_cli_data_t* data, void*)
{
    std::vector<int*> flags;
    const char* name = nullptr;
    for (uint32_t index = 0; cli_iget_string(data, "<debug-flag>", &name, &index);) {
        flags.push_back(cli_find_debug_boolean(name));
        if (!flags.back())
            return cli_cmd_error(data, "%s has no debug flag '%s'", cli_component_g.name.c_str(),
                                 name);
    }
    for (int* flag : flags)
        *flag = !cli_noed(data);
    return flags.empty() ? print_flags(data, true) : CLI_OK;
}

int show_flags(_cli_data_t* data, void*)
{
    return print_flags(data, false);
}

int drain_memory(_cli_data_t*, void*)
{
    malloc_trim(0);
    return CLI_OK;
}

} // namespace

void cli_register_debug_requests()
{
    cli_register_debug_boolean("cli_debug_requests", &cli_debug_requests);
    cli_register_cmd(debug_request::set_flags, set_flags, nullptr);
    cli_register_cmd(debug_request::show_flags, show_flags, nullptr);
    cli_register_cmd(debug_request::drain_memory, drain_memory, nullptr);
}
