// The session's own aliases, and the list of those that the alias-definition file gives.
#include "cli_private/modes/server_state.h"
#include "cli_tirel/aliases/aliases.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/rc_file.h"
#include "cli_tparser/help/help.h"
#include "platform/values/help_label.h"

namespace {

/// A null `command` removes the alias's line.
void store_alias(const std::string& name, const char* command)
{
    // The key is also the start of the stored line: name "sv" with command "show version" gives
    // the key "terminal alias sv" and the line "terminal alias sv show version".
    const std::string key = "terminal alias " + name;
    cli_username_rc_cli_update(key.c_str(), command ? (key + ' ' + command).c_str() : nullptr);
}

// Without a name this prints the alias list, emptying it first in the negated form; with a name it
// removes, adds or shows that one alias.
int clic_terminal_alias_cmd(_cli_data_t* data, void*)
{
    const char* name = data->args.string_or("<alias-name>", nullptr);
    const char* command = data->args.string_or("<command>", nullptr);
    if (!name) {
        if (cli_noed(data))
            tirel_cmd_alias_list_delete();
        tirel_cmd_alias_list_print();
        return CLI_OK;
    }
    if (cli_noed(data)) {
        // The stored line goes too, whether or not "persist" was given.
        tirel_cmd_alias_delete(name);
        store_alias(name, nullptr);
        return CLI_OK;
    }

    if (command) {
        if (tirel_cmd_alias_add(name, command, 1) != 0)
            return cli_cmd_error(data, "Cannot add the alias %s", name);
    } else if (const tirel_cmd_alias_t* alias = tirel_cmd_alias_lookup(name)) {
        std::printf("%s :%s\n", alias->name, alias->expansion);
        // Taking the expansion as the command lets a name alone, with "persist", store an alias
        // that exists already. An unknown name leaves the command null, so nothing is printed or
        // stored.
        command = alias->expansion;
    }
    if (command && cli_is_set(data, "persist"))
        store_alias(name, command);
    return CLI_OK;
}

int list_aliases(_cli_data_t* data, clic_c& session)
{
    const std::string_view prefix = data->args.string_or("<alias-name>");
    help_label_ptrs_c labels;
    for (const alias_map_c* alias : session.server()->alias_maps) {
        // Aliases above the user's privilege are left out without a message.
        if (!alias->name.view().starts_with(prefix) || alias->privilege > session.user.privilege)
            continue;
        // Joins the values into one text: "configure" and "vlan 5" become "configure; vlan 5".
        std::string commands;
        for (const char* command : alias->values)
            (commands += commands.empty() ? "" : "; ") += command;
        if (!labels.add(commands.c_str(), alias->name.c_str(), true, false))
            return CLI_ERROR;
    }
    if (labels.count() > 0)
        clic_print_token_help(labels);
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_terminal_alias_cmd", clic_terminal_alias_cmd},
    {"clic_alias_help", with_session<list_aliases>},
    {"clic_alias", with_session<list_aliases>},
    {"clic_show_alias_cmd", with_session<list_aliases>, BUILTIN_FILTERED},
};

} // namespace

builtin_table_t alias_builtins()
{
    return table;
}
