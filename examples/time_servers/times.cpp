// A whole component, built outside this tree: see docs/adding-a-command.md.

#include "platform/runtime/component.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr size_t max_servers = 2;

/// Whether each server is preferred, by address.
std::map<std::string, bool> servers;

// The limit holds for new addresses only. With two servers configured, either can still gain or
// lose its preference, while a third is refused. Giving a server again without "prefer" clears the
// mark, and removing an unknown one succeeds.
int configure_server(_cli_data_t* data, void*)
{
    const std::string address = data->args.find("<address>")->to_string();
    if (cli_noed(data))
        servers.erase(address);
    else if (servers.size() < max_servers || servers.contains(address))
        servers[address] = cli_is_set(data, "prefer");
    else
        return cli_cmd_error(data, "There are %zu time servers already", max_servers);
    return CLI_OK;
}

int show_servers(_cli_data_t* data, void*)
{
    for (const auto& [address, preferred] : servers)
        cli_cmd_printf(data, "%s%s\n", address.c_str(), preferred ? " (preferred)" : "");
    return CLI_OK;
}

} // namespace

int main()
{
    if (const int result = cli_init("times", "", 0); result != CLI_OK) {
        std::fprintf(stderr, "times: cannot register with the CLI server (%d); is it running?\n",
                     result);
        return EXIT_FAILURE;
    }
    // Both handlers work on the global `servers` and need no context. They are registered before
    // cli_ready so that they are there when commands arrive.
    cli_register_cmd("times_server", configure_server, nullptr);
    cli_register_cmd("times_show", show_servers, nullptr);
    cli_ready("times", "");
    cli_main_loop();
    cli_shutdown();
}
