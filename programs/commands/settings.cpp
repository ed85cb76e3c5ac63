// Commands that change what the shell daemon keeps. They run in the shell itself and apply the
// change at once, since a script does not wait for the daemon's notification before its next line.
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/daemon/requests.h"
#include "platform/system/syserr.h"
#include "qel/handler.h"

#include <cstdio>

namespace {

const char* text_argument(const param_info_cpp_* block, int index)
{
    return static_cast<const char*>(block->args[index]->value);
}

int report(int status)
{
    std::fprintf(stderr, "Error:%s\n", syserr2str(status));
    return 1;
}

} // namespace

// [no] cli alias name NAME TEXT
extern "C" int qel_configure_alias(param_info_cpp_* block)
{
    const char* name = text_argument(block, 0);
    const char* expansion = block->no_form ? nullptr : text_argument(block, 1);
    if (const int status = qeld_store_alias(block->zeq_handle, name, expansion))
        return report(status);
    if (expansion)
        tirel_cmd_alias_add(name, expansion, 0);
    else
        tirel_cmd_alias_delete(name);
    return 0;
}

// [no] hostname NAME
extern "C" int qel_configure_hostname(param_info_cpp_* block)
{
    const char* name = block->no_form ? qeld_default_hostname : text_argument(block, 0);
    if (const int status = qeld_store_hostname(block->zeq_handle, name))
        return report(status);
    if (tirel_cli_configuration_get(block->zeq_handle, &g_qel_cfg_info) == 0)
        tirel_update_cli_configuration(g_qel_cfg_info);
    return 0;
}
