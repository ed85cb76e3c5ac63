/*
 * Sets up the demo's process and expands list arguments into plain vectors for its handlers. The
 * order in main matters: the CLI server must be reached first, and the handlers must be registered
 * before cli_ready, because the server then gives back the configuration for them to apply. The
 * state lives in main for as long as the loop runs.
 */
#include "demo.h"

#include "platform/interfaces/interface_args.h"
#include "platform/values/ranges.h"

#include <cstdlib>

std::vector<uint32_t> interfaces_in(const _cli_data_t* data, const char* label)
{
    std::vector<uint32_t> indexes;
    if_range_t range{};
    // `position` carries the place in the list from one call to the next, so it must start at zero
    // and outlive each step.
    for (unsigned position = 0; cli_iget_interface_range(data->args, label, &position, &range);)
        for (const uint32_t index : if_range_members(range))
            indexes.push_back(index);
    return indexes;
}

std::vector<int> vlans_in(const _cli_data_t* data, const char* label)
{
    std::vector<int> ids;
    const tlv_c* argument = data->args.find(tlv_type::integer_list, label);
    // Both ends of a pair belong to it: 5 to 7 gives 5, 6 and 7.
    if (const auto* list = argument ? argument->as<qel_int_multi_range_>() : nullptr)
        for (const auto [low, high] : pairs_of(*list))
            for (int id = low; id <= high; ++id)
                ids.push_back(id);
    return ids;
}

int main()
{
    if (const int result = cli_init("demo", "", 0); result != CLI_OK) {
        std::fprintf(stderr, "demo: cannot register with the CLI server (%d)\n", result);
        return EXIT_FAILURE;
    }

    demo_t demo;
    register_config_commands(demo);
    register_show_commands(demo);
    // So that a new definition can be tried out before its handler is written.
    cli_register_default_cmd([](_cli_data_t*, void*) -> int { return CLI_OK; }, nullptr);

    cli_ready("demo", "");
    cli_main_loop();
    cli_shutdown();
    return EXIT_SUCCESS;
}
