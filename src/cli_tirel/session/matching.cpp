/*
 * Installs the interface table first and the URI schemes after it.
 */
#include "cli_tirel/session/matching.h"

#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/uri/shell_uri.h"

void tirel_prepare_matching()
{
    tirel_install_platform_interface_table();
    tirel_init_uri_param();
}
