#include "cli_private/common/session_seam.h"
#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/variables/variables.h"
#include "platform/values/text.h"

#include <ctime>

#include <glib.h>

GHashTable* g_cli_var_ht;
GHashTable* g_cli_session_var_ht;
GHashTable* g_cli_var_args_ht;

char g_cli_var_id[max_variable_name + 1];
char g_cli_var_value[max_variable_value + 1];

int g_cli_yyerr;
const char* const g_cli_yyerrstr[] = {
    "No error",
    "Variable exists",
    "Variable ID length (31) exceeded",
    "Variable value length (255) exceeded",
    "Variable does not exist",
    "Yacc parser error",
};

int tirel_debug_yacc;

namespace {

GHashTable** const tables[] = {&g_cli_var_ht, &g_cli_session_var_ht, &g_cli_var_args_ht};

struct predefined_t {
    std::string_view name;
    int source;
    void (*populate)();
};

constexpr predefined_t predef_list[] = {
    {"TIMESTAMP", QEL_VAR_TIMESTAMP, populate_timestamp_value},
    {"SWITCHNAME", QEL_VAR_SWITCHNAME, populate_switchname_value},
};

const predefined_t* find_predefined(std::string_view name)
{
    const auto* found = std::ranges::find(predef_list, name, &predefined_t::name);
    return found != std::end(predef_list) ? found : nullptr;
}

const char* find_user_value(const char* name)
{
    const char* value = tirel_var_lookup(name);
    return value ? value : tirel_session_var_lookup(name);
}

int fail(int error)
{
    g_cli_yyerr = error;
    return -1;
}

gboolean free_element(void* name, void* value, void*)
{
    return g_func_free_element(static_cast<char*>(name), static_cast<char*>(value));
}

void empty_table(GHashTable* table)
{
    if (table && g_hash_table_size(table) != 0)
        g_hash_table_foreach_remove(table, free_element, nullptr);
}

} // namespace

void tirel_var_init_variable_ht()
{
    for (GHashTable** table : tables)
        if (!*table)
            *table = g_hash_table_new(g_str_hash, g_str_equal);
}

void tirel_var_deinit()
{
    for (GHashTable** table : tables) {
        empty_table(*table);
        g_clear_pointer(table, g_hash_table_destroy);
    }
}

const char* hash_table_lookup(const char* name, GHashTable* table)
{
    if (!name || !table)
        return nullptr;
    if (tirel_debug_yacc)
        std::printf("\n>Lookup var = %s\n", name);
    return static_cast<const char*>(g_hash_table_lookup(table, name));
}

int add_hash_table_entry(const char* name, const char* value, GHashTable* table)
{
    if (!table)
        return -1;
    if (find_predefined(name) || hash_table_lookup(name, table))
        return fail(QEL_VAR_EXISTS);
    if (std::strlen(name) > max_variable_name)
        return fail(QEL_VAR_NAME_TOO_LONG);
    if (std::strlen(value) > max_variable_value)
        return fail(QEL_VAR_VALUE_TOO_LONG);
    if (tirel_debug_yacc)
        std::printf("\n>Adding var %s=%s\n", name, value);
    g_hash_table_insert(table, g_strdup(name), g_strdup(value));
    return 0;
}

int delete_hash_table_entry(const char* name, GHashTable* table)
{
    void* stored_name = nullptr;
    void* value = nullptr;
    if (!table || !g_hash_table_steal_extended(table, name, &stored_name, &value))
        return -1;
    if (tirel_debug_yacc)
        std::printf("\n>Deleting var %s=%s\n", name, static_cast<const char*>(value));
    free_element(stored_name, value, nullptr);
    return 0;
}

const char* tirel_var_lookup(const char* name)
{
    return hash_table_lookup(name, g_cli_var_ht);
}

const char* tirel_session_var_lookup(const char* name)
{
    return hash_table_lookup(name, g_cli_session_var_ht);
}

int tirel_var_add_entry(const char* name, const char* value)
{
    return add_hash_table_entry(name, value, g_cli_var_ht);
}

int tirel_var_delete_entry(const char* name)
{
    return delete_hash_table_entry(name, g_cli_var_ht);
}

int tirel_session_var_add_entry(const char* name, const char* value)
{
    return add_hash_table_entry(name, value, g_cli_session_var_ht);
}

int tirel_session_var_delete_entry(const char* name)
{
    return delete_hash_table_entry(name, g_cli_session_var_ht);
}

void tirel_var_add_entries(int count, const qeld_variable_entry_t* entries)
{
    for (int i = 0; i < count; ++i)
        tirel_var_add_entry(std::string(get_text_field(entries[i].name)).c_str(),
                            std::string(get_text_field(entries[i].text)).c_str());
}

int tirel_var_lookup_std_predefined_value(const char* name)
{
    const predefined_t* predefined = find_predefined(name);
    return predefined ? predefined->source : QEL_VAR_NOT_FOUND;
}

void populate_timestamp_value()
{
    tzset(); // a notification may have changed the zone
    const std::time_t now = std::time(nullptr);
    std::tm local;
    std::strftime(g_cli_var_value, sizeof g_cli_var_value, "%F-%H.%M.%S",
                  localtime_r(&now, &local));
}

void populate_switchname_value()
{
    set_text_field(g_cli_var_value, qel_get_clic_hostname());
}

int tirel_var_populate_std_predefs_or_user_value(const char* name)
{
    if (const predefined_t* predefined = find_predefined(name)) {
        predefined->populate();
        return predefined->source;
    }
    const char* value = find_user_value(name);
    if (!value) {
        g_cli_yyerr = QEL_VAR_UNKNOWN;
        return QEL_VAR_NOT_FOUND;
    }
    set_text_field(g_cli_var_value, value);
    return QEL_VAR_USER;
}

int tirel_var_populate_predefined_value(const char* text)
{
    std::string_view name = text;
    name.remove_prefix(name.find('(') + 1);
    return tirel_var_populate_std_predefs_or_user_value(
        std::string(name.substr(0, name.find(')'))).c_str());
}

int tirel_var_populate_literal_value(const char* text)
{
    std::string_view value = *text ? text + 1 : text;
    value = value.substr(0, value.rfind('"'));
    if (value.size() > max_variable_value)
        return fail(QEL_VAR_VALUE_TOO_LONG);
    set_text_field(g_cli_var_value, value);
    return 0;
}

void tirel_var_clear_nv_pair()
{
    g_cli_var_id[0] = g_cli_var_value[0] = '\0';
}

int tirel_var_add_argument_entry(const char* text, int literal)
{
    if (literal ? tirel_var_populate_literal_value(text) != 0
                : tirel_var_populate_predefined_value(text) == QEL_VAR_NOT_FOUND)
        return -1;
    if (find_user_value(g_cli_var_id))
        return fail(QEL_VAR_EXISTS);
    return add_hash_table_entry(g_cli_var_id, g_cli_var_value, g_cli_var_args_ht);
}

void tirel_var_add_run_script_args()
{
    const auto add = [](void* name, void* value, void*) {
        g_func_add_arg(static_cast<const char*>(name), static_cast<const char*>(value));
    };
    if (g_cli_var_args_ht)
        g_hash_table_foreach(g_cli_var_args_ht, add, nullptr);
}

void tirel_var_free_args()
{
    empty_table(g_cli_var_args_ht);
}

void g_func_add_arg(const char* name, const char* value)
{
    tirel_var_add_entry(name, value);
}

void g_func_free_arg(const char* name)
{
    delete_hash_table_entry(name, g_cli_var_args_ht);
}

int g_func_free_element(char* name, char* value)
{
    g_free(name);
    g_free(value);
    return 1;
}
