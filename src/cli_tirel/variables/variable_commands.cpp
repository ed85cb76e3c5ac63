#include "cli_tirel/daemon/requests.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tirel/variables/variables.h"
#include "platform/system/syserr.h"
#include "platform/values/text.h"

#include <map>

#include <glib.h>

namespace {

constexpr char exists_text[] = "Error: Variable exists.\n";
constexpr char no_name_text[] = "Error: Null value passed to name var \n";

const char* argument(const param_info_cpp_* block, int index)
{
    return index < block->arg_count ? static_cast<const char*>(block->args[index]->value) : nullptr;
}

int refuse(const char* message)
{
    std::fputs(message, stderr);
    return 1;
}

int report(int error)
{
    g_cli_yyerr = error;
    if (error != QEL_VAR_NO_ERROR)
        tirel_var_print_yyerr("");
    return error != QEL_VAR_NO_ERROR;
}

// How every command starts: false, after a message, for a name that no command may touch.
bool start_command(const char* name)
{
    g_cli_yyerr = QEL_VAR_NO_ERROR;
    if (!name)
        refuse(no_name_text);
    else if (tirel_var_lookup_std_predefined_value(name) != QEL_VAR_NOT_FOUND)
        refuse("Error: Cannot override predefined variable.\n");
    else
        return tirel_var_check_name(name);
    return false;
}

bool is_defined(const char* name)
{
    return tirel_var_lookup(name) || tirel_session_var_lookup(name);
}

int remove_from_session(const char* name, bool must_exist)
{
    if (tirel_var_lookup(name))
        return refuse("Error: Persistant variable.\n");
    if (tirel_session_var_delete_entry(name) != 0 && must_exist)
        return refuse("Error:The specified entry is not found\n");
    return 0;
}

// A null value removes the variable.
int store_persistent(int handle, const char* name, const char* value)
{
    if (std::strlen(name) > max_variable_name)
        return report(QEL_VAR_NAME_TOO_LONG);
    if (value && std::strlen(value) > max_variable_value)
        return report(QEL_VAR_VALUE_TOO_LONG);
    if (const int status = qeld_store_variable(handle, name, value)) {
        std::fprintf(stderr, "Error:%s\n", syserr2str(status));
        return 1;
    }
    if (value)
        tirel_var_add_entry(name, value);
    else
        tirel_var_delete_entry(name);
    return 0;
}

void print_table(GHashTable* table, const char* mark)
{
    using sorted_t = std::map<std::string_view, const char*>;
    const auto collect = [](void* name, void* value, void* into) {
        static_cast<sorted_t*>(into)->emplace(static_cast<char*>(name), static_cast<char*>(value));
    };
    sorted_t sorted;
    if (table)
        g_hash_table_foreach(table, collect, &sorted);
    for (const auto& [name, value] : sorted)
        std::printf("%s%s=\"%s\"\n", mark, name.data(), value);
}

} // namespace

int tirel_var_check_name(const char* name)
{
    const auto is_alphanumeric = [](char c) { return is_letter(c) || is_digit(c); };
    const auto may_follow = [&](char c) { return is_alphanumeric(c) || c == '_' || c == '-'; };
    if (is_letter(name[0]) && is_alphanumeric(name[1]) &&
        std::ranges::all_of(std::string_view(name), may_follow))
        return 1;
    refuse("Error: Invalid variable name.\n"
           "Must contain alpha-numerics only & should begin with an alphabet.\n");
    return 0;
}

int tirel_var_session_variable(param_info_cpp_* block)
{
    const char* name = argument(block, 0);
    const char* second = argument(block, 1);
    if (!name && block->arg_count != 0 && block->args[0]->tid == QEL_VAR_REMOVE_TID)
        return start_command(second) ? remove_from_session(second, false) : 1;

    if (!start_command(name))
        return 1;
    if (is_defined(name))
        return refuse(exists_text);
    tirel_session_var_add_entry(name, second ? second : "");
    return report(g_cli_yyerr);
}

int tirel_var_session_variable_remove(param_info_cpp_* block)
{
    const char* name = argument(block, 0);
    return start_command(name) ? remove_from_session(name, true) : 1;
}

int tirel_var_persistent_variable(param_info_cpp_* block)
{
    const char* name = argument(block, 0);
    if (!start_command(name))
        return 1;
    if (block->no_form) {
        const bool was_session_variable = tirel_session_var_delete_entry(name) == 0;
        return was_session_variable ? 0 : store_persistent(block->zeq_handle, name, nullptr);
    }
    if (is_defined(name))
        return refuse(exists_text);
    const char* value = argument(block, 1);
    return store_persistent(block->zeq_handle, name, value ? value : "");
}

int tirel_var_show_variables()
{
    std::puts("QEL Variable List (* = session vars)");
    std::puts("-----------------");
    populate_switchname_value();
    std::printf("SWITCHNAME=\"%s\"\n", g_cli_var_value);
    populate_timestamp_value();
    std::printf("TIMESTAMP=\"%s\"\n", g_cli_var_value);
    print_table(g_cli_var_ht, "");
    print_table(g_cli_session_var_ht, "* ");
    return 0;
}
