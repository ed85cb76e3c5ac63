#include "cli_tirel/handlers/completion_hooks.h"

#include "cli_tirel/handlers/libraries.h"
#include "cli_tirel/session/memory.h"
#include "cli_tirel/session/trace.h"

#include <algorithm>

#include <dlfcn.h>

const dynamic_str_hook_t dynamic_str_hooks_table[] = {
    {0, nullptr, nullptr},
    {-3, "bootvar_complete", "bootvar"},
    {-4, "bootvar_complete_ks_sys", "bootvar"},
    {-10, "lc_partner_complete_show", "lcpartner"},
    {-11, "lc_partner_complete_clear", "lcpartner"},
    {-12, "lc_partner_complete_debug", "lcpartner"},
    {-13, "lc_partner_complete_appid", "lcpartner"},
    {-14, "lc_device_complete", "lcdevice"},
    {-15, "ilc_appl_complete", "ilcappl"},
    {-16, "ilc_appl_complete_external", "ilcappl"},
    {-17, "ilc_appl_complete_all", "ilcappl"},
    {-18, "wyn_appl_complete", "wynappl"},
    {-19, "xbar_complete_name", "xbar"},
    {-20, "xbar_complete_driver", "xbar"},
    {-21, "lc_partner_complete_system", "lcpartner"},
    {-22, "zone_complete_member_type", "zone"},
};

namespace {

completions_ptr no_completions()
{
    TIREL_TRACE(completion, "Returning zero (0) param completions\n");
    return nullptr;
}

// Null unless the hook gives a sound list.
completions_ptr call_hook(void* library, const dynamic_str_hook_t& hook, const char* text,
                          param_info_cpp_* block)
{
    TIREL_TRACE(completion, "Param completion function is %s \n", hook.function);
    auto* function =
        reinterpret_cast<qel_completion_hook_t*>(tirel_get_eol_symbol(library, hook.function));
    if (!function) {
        TIREL_TRACE(completion, "Function %s handle is NULL.Returning zero (0) param completions\n",
                    hook.function);
        return nullptr;
    }

    completions_ptr list(function(text, block));
    if (const char* error = dlerror(); error || (list && list->error)) {
        TIREL_TRACE(completion, "\nError executing completion function %s in library %s error %s\n",
                    hook.function, hook.library, error ? error : "");
        return no_completions();
    }
    if (!list) {
        TIREL_TRACE(completion, "Completions structure returned is NULL\n");
        return no_completions();
    }
    return qel_completions_t_sanity_check(list.get()) == 0 ? std::move(list) : no_completions();
}

completions_ptr ask_component(const dynamic_str_hook_t& hook, const char* text,
                              param_info_cpp_* block)
{
    const std::string file = tirel_module_file(hook.library);
    TIREL_TRACE(completion, "Param completion library is %s \n", file.c_str());
    const library_ptr library(tirel_lib_open(file.c_str()));
    if (!library) {
        TIREL_TRACE(completion, "Library %s handle is NULL.Returning zero (0) param completions\n",
                    file.c_str());
        return nullptr;
    }
    completions_ptr list = call_hook(library.get(), hook, text, block);
    TIREL_TRACE(completion, "Returning %d # completions.\n", list ? int(list->count) : 0);
    return list;
}

} // namespace

int tirel_dynamic_str_find_completion_hook(int subtype)
{
    TIREL_TRACE_ENTRY();
    TIREL_TRACE(completion, "\n\n Lookup completion hook for qel_subtype %d\n", subtype);
    const auto* row =
        std::ranges::find(dynamic_str_hooks_table, subtype, &dynamic_str_hook_t::subtype);
    if (row == std::end(dynamic_str_hooks_table)) {
        TIREL_TRACE(completion, "No completion hook for subtype %d\n", subtype);
        return -1;
    }
    const auto index = static_cast<int>(row - dynamic_str_hooks_table);
    TIREL_TRACE(completion, "\nFound completion hook. index is %d\n", index);
    return index;
}

int qel_completions_t_sanity_check(const qel_completions_t* list)
{
    TIREL_TRACE_ENTRY();
    if (list->count != 0 && !list->completions) {
        TIREL_TRACE(
            completion,
            "Completions structure returned is invalid :completions->completions is NULL\n");
        return -1;
    }
    for (uint32_t i = 0; i < list->count; ++i) {
        const completions_entry_t* entry = list->completions[i];
        if (!entry || !entry->value) {
            TIREL_TRACE(completion,
                        "Completions structure returned is invalid :completions_entry_t%s at "
                        "completions->completions[%d] is NULL\n",
                        entry ? "->value" : "", int(i));
            return -1;
        }
    }
    TIREL_TRACE(completion, "Completions structure sanity passed\n");
    return 0;
}

qel_completions_t* tirel_dynamic_str_get_entries(param_info_cpp_* block, const char* text,
                                                 int subtype)
{
    TIREL_TRACE_ENTRY();
    const int row = tirel_dynamic_str_find_completion_hook(subtype);
    completions_ptr list =
        row > 0 ? ask_component(dynamic_str_hooks_table[row], text, block) : no_completions();
    return list ? list.release()
                : static_cast<qel_completions_t*>(qel_malloc(sizeof(qel_completions_t)));
}

void tirel_dynamic_str_free_entries(qel_completions_t* list)
{
    TIREL_TRACE_ENTRY();
    if (!list)
        return;
    for (uint32_t i = 0; list->completions && i < list->count; ++i) {
        if (completions_entry_t* entry = list->completions[i]) {
            qel_free(entry->value);
            qel_free(entry->help);
            qel_free(entry);
        }
    }
    qel_free(list->completions);
    qel_free(list);
}
