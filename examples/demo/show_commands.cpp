// What a handler prints streams to the user's shell, through its pipes and its pager. What it
// prints with cli_cmd_value the user can also have as XML and as JSON.

#include "demo.h"

#include "cli_tparser/output/cli_itr.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/runtime/structured_output.h"
#include "platform/values/text.h"

#include <array>

namespace {

int show_hostname(demo_t& demo, _cli_data_t* data)
{
    cli_cmd_value(data, "hostname", demo.hostname, "{}\n");
    return CLI_OK;
}

// All names are checked before anything is printed, so an unknown interface gives an error alone
// and not one in the middle of a list.
int show_interface(demo_t& demo, _cli_data_t* data)
{
    const bool all = !cli_is_set(data, "<interface>");
    const std::vector<uint32_t> indexes =
        all ? im_all_interfaces() : interfaces_in(data, "<interface>");
    // A port channel, a loopback or a VLAN's interface is named before it is created.
    for (const uint32_t index : indexes)
        if (!im_if_exists(index))
            return cli_cmd_error(data, "There is no interface %s", if_index_name(index).c_str());
    // Stands in for an interface that exists but has no settings here. Using find and this
    // default, rather than operator[], keeps a show command from adding entries to the state.
    const interface_t unconfigured;
    const cli_output_list_c list(data, "interfaces");
    for (const uint32_t index : indexes) {
        const auto configured = demo.interfaces.find(index);
        const interface_t& interface =
            configured != demo.interfaces.end() ? configured->second : unconfigured;
        // The record belongs to this pass of the loop and ends with it, so every value of the
        // interface must be printed before the closing brace.
        const cli_output_record_c record(data, "interface");
        // The first three values share one line of text, such as "NAME is up, routed"; only the
        // third ends it.
        cli_cmd_value(data, "name", if_index_name(index), "{}");
        cli_cmd_value(data, "state", interface.shut_down ? "down" : "up", " is {}");
        cli_cmd_value(data, "layer", interface.switched ? "switched" : "routed", ", {}\n");
        if (!interface.description.empty())
            cli_cmd_value(data, "description", interface.description, "  Description: {}\n");
        if (!interface.address.empty())
            cli_cmd_value(data, "address", interface.address, "  Address: {}\n");
        // The access VLAN is kept while the port is routed, but shown only when it is switched.
        if (interface.switched)
            cli_cmd_value(data, "access-vlan", interface.access_vlan, "  Access VLAN: {}\n");
        if (interface.channel_group != 0)
            cli_cmd_value(data, "channel-group", interface.channel_group,
                          "  Member of port-channel{}\n");
    }
    return CLI_OK;
}

int show_vlan(demo_t& demo, _cli_data_t* data)
{
    // Empty means that no VLANs were asked for, and then all are shown. The binary search below
    // needs ascending ids, and vlans_in keeps the order in which the argument holds its pairs.
    const std::vector<int> wanted = vlans_in(data, "<vlans>");
    // The heading is only for people; in XML or JSON it would be stray text.
    if (!cli_output_is_structured(data))
        cli_cmd_printf(data, "VLAN  Name\n");
    const cli_output_list_c list(data, "vlans");
    for (const auto& [id, name] : demo.vlan_names) {
        if (!wanted.empty() && !std::ranges::binary_search(wanted, id))
            continue;
        const cli_output_record_c record(data, "vlan");
        // The text is padded beforehand to stand under the heading: 10 is followed by four spaces.
        // The id itself is passed as a plain number, without the padding.
        cli_cmd_value(data, "id", id, text_format("%-4d  ", id));
        // The dash for a missing name is in the text only; the value passed stays empty.
        cli_cmd_value(data, "name", name, name.empty() ? "-\n" : "{}\n");
    }
    return CLI_OK;
}

/// The cells of a table whose entries are its rows.
using row_t = std::array<std::string, 2>;

// Copies the lengths into rows of strings, because the table asks for its cells as C strings. The
// rows must be complete before the walk starts and stay unchanged until it ends, as both callbacks
// hand out pointers into them.
void print_line_table(const demo_t& demo, _cli_data_t* data)
{
    static constexpr const char* headers[] = {"Line", "Rows"};
    // Headers, formats and the cells of row_t go together by column, so a new column needs an
    // entry in each.
    static constexpr cli_itr_format_t formats[] = {{'l', 10, 't', 0}, {'r', 4, 't', 0}};
    std::vector<row_t> rows;
    for (const auto& [name, length] : demo.line_lengths)
        rows.push_back({name, std::to_string(length)});

    cli_itr_t table;
    cli_itr_init(&table);
    table.channel = data;
    table.headers = headers;
    table.formats = formats;
    table.column_count = std::size(headers);
    table.user_data = &rows;
    // A null entry asks for the first row, any other for the one after it, and null as the result
    // ends the table. Without rows the first call already returns null, since the start and the
    // end are the same. The lambda captures nothing and gets the rows through user_data.
    table.next = [](cli_itr_t* itr, const void* entry) -> const void* {
        const auto& all = *static_cast<const std::vector<row_t>*>(itr->user_data);
        const row_t* next = entry ? static_cast<const row_t*>(entry) + 1 : all.data();
        return next == all.data() + all.size() ? nullptr : next;
    };
    table.field = [](int column, const void* entry, int) {
        return (*static_cast<const row_t*>(entry))[column].c_str();
    };
    cli_itr_run(&table);
}

// Text goes out as a table and ends there. The rest runs for structured output only, which is why
// its text formats are empty.
int show_line(demo_t& demo, _cli_data_t* data)
{
    if (!cli_output_is_structured(data)) {
        print_line_table(demo, data);
        return CLI_OK;
    }
    const cli_output_list_c list(data, "lines");
    for (const auto& [name, length] : demo.line_lengths) {
        const cli_output_record_c record(data, "line");
        cli_cmd_value(data, "name", name, "");
        cli_cmd_value(data, "rows", length, "");
    }
    return CLI_OK;
}

// Only the names are printed; the password hashes stay out of the output.
int show_users(demo_t& demo, _cli_data_t* data)
{
    const cli_output_list_c list(data, "users");
    for (const auto& [name, hash] : demo.password_hashes)
        cli_cmd_value(data, "user", name, "{}\n");
    return CLI_OK;
}

int show_access_list(demo_t& demo, _cli_data_t* data)
{
    // Null means that no list was named, and then all are shown. A name that is not known is
    // refused before any output begins.
    const char* wanted = data->args.string_or("<list>", nullptr);
    if (wanted && !demo.access_lists.contains(wanted))
        return cli_cmd_error(data, "There is no access list %s", wanted);
    const cli_output_list_c lists(data, "access-lists");
    for (const auto& [name, list] : demo.access_lists) {
        if (wanted && name != wanted)
            continue;
        const cli_output_record_c record(data, "access-list");
        cli_cmd_value(data, "name", name, "Access list {}\n");
        const cli_output_list_c rules(data, "rules");
        // The map is ordered by position, so rules appear in the order they were given. The
        // position itself is not printed, as removals leave gaps in it.
        for (const auto& [position, rule] : list.rules)
            cli_cmd_value(data, "rule", rule, "  {}\n");
    }
    return CLI_OK;
}

/// A slow command finds out that its user has gone when it flushes.
int count_seconds(demo_t&, _cli_data_t* data)
{
    const int seconds = data->args.integer_or("<seconds>");
    // With zero seconds nothing is printed and the command succeeds at once.
    for (int second = 1; second <= seconds; ++second) {
        cli_sleep(std::chrono::seconds(1));
        cli_cmd_printf(data, "%d\n", second);
        // Flushing in each pass also brings every number to the user as it is counted, instead of
        // all at the end.
        if (cli_flush(data) < 0)
            return CLI_ERROR_INTERRUPTED;
    }
    return CLI_OK;
}

} // namespace

void register_show_commands(demo_t& demo)
{
    register_command<show_hostname>("demo_show_hostname", demo);
    register_command<show_interface>("demo_show_interface", demo);
    register_command<show_vlan>("demo_show_vlan", demo);
    register_command<show_line>("demo_show_line", demo);
    register_command<show_users>("demo_show_users", demo);
    register_command<show_access_list>("demo_show_access_list", demo);
    register_command<count_seconds>("demo_wait", demo);
}
