// Interface ranges that are kept under a name, in the segment, where the shells look them up.

#include "platform/interfaces/interface_args.h"
#include "programs/clis/server.h"

namespace {

int define_range(server_t& server, _cli_data_t* data)
{
    const char* name = data->args.string_or("<name>");
    if_range_ptrs_c ranges;
    if_range_t range{};
    for (unsigned at = 0; cli_iget_interface_range(data->args, "<if-range>", &at, &range);)
        if (!ranges.add_if_range(range))
            return CLI_ERROR_NO_MEMORY;

    {
        const write_guard_c guard = server.write();
        named_if_range_ptrs_c& named = server.state.named_if_ranges;
        if (!cli_noed(data))
            return named.add_named_if_range(name, ranges) ? CLI_OK : CLI_ERROR_NO_MEMORY;
        if (named.del_named_if_range(name))
            return CLI_OK;
    }
    return cli_cmd_error(data, "There is no range %s", name);
}

constexpr server_command_t commands[] = {{"clis_define_interface_range", define_range}};

} // namespace

void register_named_range_commands(server_t& server)
{
    register_commands(server, commands);
}
