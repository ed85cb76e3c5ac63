#include "platform/runtime/handler_process.h"

int g_return_pairs_to_python;

namespace {

bool forked_child;

} // namespace

void cli_set_forked_child()
{
    forked_child = true;
}

int cli_is_forked_child()
{
    return forked_child;
}
