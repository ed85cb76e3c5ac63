#include "cli_tparser/process/vrf_context.h"

#include "cli_private/common/session_seam.h"
#include "platform/system/l3vm.h"

#include <algorithm>
#include <cstdlib>
#include <string>

char* g_clic_vrf_name = nullptr;

int clic_vrf_name_to_id_to_env(const char* vrf)
{
    if (!vrf)
        vrf = g_clic_vrf_name ? g_clic_vrf_name : "default";
    l3vm_api_init();
    const long id = std::max(l3vm_get_context_id(vrf), 1L);
    return setenv("QUON_CONTEXT", std::to_string(id).c_str(), 1);
}
