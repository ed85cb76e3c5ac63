#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/session/memory.h"
#include "cli_tirel/session/trace.h"
#include "platform/values/text.h"

#include <glib.h>
#include <strings.h>

namespace {

GSList* aliases;

void remove_alias(tirel_cmd_alias_t* alias)
{
    aliases = g_slist_remove(aliases, alias);
    if (g_cli_alias_match == alias)
        g_cli_alias_match = nullptr;
    tirel_cmd_alias_free(alias);
}

tirel_cmd_alias_t* new_alias(const char* name, const char* expansion, int terminal)
{
    if (name && *name && expansion && *expansion)
        return tirel_cmd_alias_formulate(name, expansion, terminal);
    TIREL_TRACE(errors, "An alias needs a name and a text\n");
    return nullptr;
}

} // namespace

const GSList* tirel_cmd_alias_list()
{
    return aliases;
}

int init_alias()
{
    return 0;
}

tirel_cmd_alias_t* tirel_cmd_alias_formulate(const char* name, const char* expansion, int terminal)
{
    auto* alias = static_cast<tirel_cmd_alias_t*>(qel_malloc(sizeof(tirel_cmd_alias_t)));
    if (!alias)
        return nullptr;
    *alias = {qel_strdup(name), qel_strdup(expansion), terminal};
    if (alias->name && alias->expansion)
        return alias;
    tirel_cmd_alias_free(alias);
    return nullptr;
}

void tirel_cmd_alias_free(tirel_cmd_alias_t* alias)
{
    if (!alias)
        return;
    qel_free(alias->name);
    qel_free(alias->expansion);
    qel_free(alias);
}

int tirel_cmd_alias_cmp(const tirel_cmd_alias_t* a, const tirel_cmd_alias_t* b)
{
    return strcasecmp(a->name, b->name);
}

tirel_cmd_alias_t* tirel_cmd_alias_lookup(const char* name)
{
    for (const GSList* cell = aliases; cell && name; cell = cell->next) {
        auto* alias = static_cast<tirel_cmd_alias_t*>(cell->data);
        if (strcasecmp(alias->name, name) == 0)
            return alias;
    }
    return nullptr;
}

tirel_cmd_alias_t* tirel_cmd_alias_find(const tirel_cmd_alias_t* probe)
{
    return probe ? tirel_cmd_alias_lookup(probe->name) : nullptr;
}

int tirel_cmd_alias_count()
{
    return static_cast<int>(g_slist_length(aliases));
}

int tirel_cmd_alias_add(const char* name, const char* expansion, int terminal)
{
    tirel_cmd_alias_t* alias = new_alias(name, expansion, terminal);
    if (!alias)
        return -1;
    if (tirel_cmd_alias_t* old = tirel_cmd_alias_find(alias))
        remove_alias(old);
    aliases = g_slist_append(aliases, alias);
    return 0;
}

int tirel_cmd_alias_delete(const char* name)
{
    tirel_cmd_alias_t* alias = tirel_cmd_alias_lookup(name);
    if (!alias)
        return -1;
    remove_alias(alias);
    return 0;
}

void tirel_cmd_alias_list_delete()
{
    while (aliases) {
        auto* alias = static_cast<tirel_cmd_alias_t*>(aliases->data);
        std::printf("deleting alias %s\n", alias->name);
        remove_alias(alias);
    }
}

void tirel_add_alias_entries(int count, const qeld_alias_entry_t* entries)
{
    for (int i = 0; i < count; ++i)
        tirel_cmd_alias_add(std::string(get_text_field(entries[i].name)).c_str(),
                            std::string(get_text_field(entries[i].text)).c_str(), 0);
}

int tirel_cmd_alias_add_list(const char* name, const char* expansion, GSList** list)
{
    tirel_cmd_alias_t* alias = new_alias(name, expansion, 0);
    if (!alias)
        return -1;
    *list = g_slist_append(*list, alias);
    return 0;
}

void tirel_cmd_alias_list_free(GSList* list)
{
    g_slist_free_full(
        list, [](void* alias) { tirel_cmd_alias_free(static_cast<tirel_cmd_alias_t*>(alias)); });
}
