// [no] cli alias name NAME TEXT
//
// The handler runs in the shell itself and applies the change at once, since a script does not wait
// for the daemon's notification before its next line.
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/daemon/requests.h"
#include "platform/system/syserr.h"
#include "qel/handler.h"

#include <cstdio>

extern "C" int qel_configure_alias(param_info_cpp_* block)
{
    const auto* name = static_cast<const char*>(block->args[0]->value);
    const auto* text = block->no_form ? nullptr : static_cast<const char*>(block->args[1]->value);
    if (const int status = qeld_store_alias(block->zeq_handle, name, text)) {
        std::fprintf(stderr, "Error:%s\n", syserr2str(status));
        return 1;
    }
    if (text)
        tirel_cmd_alias_add(name, text, 0);
    else
        tirel_cmd_alias_delete(name);
    return 0;
}
