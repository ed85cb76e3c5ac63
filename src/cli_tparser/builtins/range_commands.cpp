// The commands that choose a range of interfaces or of terminal lines. Their definitions enter the
// range mode; session/range_modes.cpp runs what is typed there.
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "platform/interfaces/interface_args.h"

namespace {

/// Of "all": the console, the auxiliary line and sixteen vty lines.
constexpr int last_of_all_lines = 17;

/// Fills an empty list with the named range, or with the ranges that the line spells out.
int read_ranges(_cli_data_t* data, const clic_c& session, if_range_ptrs_c& ranges)
{
    if (const char* name = nullptr; cli_get_string(data, "<named-range>", &name)) {
        const server_read_lock_c lock(*session.server(), session.server_lock());
        if (const auto* named = session.server()->named_if_ranges.find_named_if_range(name))
            return ranges.append(named->ranges) ? CLI_OK : CLI_ERROR_NO_MEMORY;
        std::printf("Couldn't find named range '%s'\n", name);
        return CLI_ERROR;
    }
    if_range_t range{};
    if (cli_is_set(data, "all") && !ranges.add_if_range(range))
        return CLI_ERROR_NO_MEMORY;
    for (unsigned at = 0; cli_iget_interface_range(data->args, "<if-range>", &at, &range);)
        if (!ranges.add_if_range(range))
            return CLI_ERROR_NO_MEMORY;
    return CLI_OK;
}

int clic_interface_range(_cli_data_t* data, clic_c& session)
{
    session.range.leave();
    const int result = read_ranges(data, session, session.range.interfaces);
    if (result == CLI_OK)
        session.range.handler = &clic_c::handle_if_range_command;
    else
        session.range.leave();
    return result;
}

int clic_no_interface_range(_cli_data_t* data, clic_c& session)
{
    if_range_ptrs_c ranges;
    if (const int result = read_ranges(data, session, ranges); result != CLI_OK)
        return result;
    for (const if_range_c* range : ranges) {
        int errors = 0;
        int dispatched = 0;
        session.delete_if_range(*range, errors, dispatched);
    }
    return CLI_OK;
}

int refuse(const char* message)
{
    std::printf("%s\n", message);
    return CLI_ERROR;
}

int clic_vty_range(_cli_data_t* data, clic_c& session)
{
    int first = CLIC_CONSOLE_LINE;
    int last = last_of_all_lines;
    if (!cli_is_set(data, "all")) {
        if (!cli_is_set(data, "<first>"))
            return refuse("Error getting first line no");
        if (!cli_is_set(data, "<last>"))
            return refuse("Error getting last line no");
        const int offset = cli_is_set(data, "vty") ? CLIC_FIRST_VTY : 0;
        first = data->args.integer_or("<first>") + offset;
        last = data->args.integer_or("<last>") + offset;
        if (first >= last)
            return refuse("% Invalid range");
    }
    session.range.leave();
    session.range.first_line = first;
    session.range.last_line = last;
    session.range.handler = &clic_c::handle_vty_range_command;
    session.range.is_vty = true;
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_interface_range", with_session<clic_interface_range>},
    {"clic_no_interface_range", with_session<clic_no_interface_range>},
    {"clic_vty_range", with_session<clic_vty_range>},
};

} // namespace

builtin_table_t range_builtins()
{
    return table;
}
