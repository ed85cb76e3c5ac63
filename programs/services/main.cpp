// qel-services: the configuration-profile, maintenance-profile, fabric-access and accounting
// services of the switch under $QEL_ROOT. It serves until it is signalled.
#include "platform/aaa/accounting_log.h"
#include "platform/runtime/service_records.h"
#include "programs/services/responders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <poll.h>

namespace {

struct service_t {
    zeq_binding_c binding;
    void (*answer)(zeq_handle_t, zeq_ref_t);
};

} // namespace

int main()
{
    const service_t services[] = {
        {{ZEQ_SAP_CONFIG_PROFILES, "config_profiles"}, answer_config_profile},
        {{ZEQ_SAP_MAINTENANCE_PROFILES, "maintenance_profiles"}, answer_maintenance_profile},
        {{ZEQ_SAP_FABRIC_ACCESS, "fabric_access"}, answer_fabric_access},
        {{ZEQ_SAP_ACCOUNTING, "accounting"}, aaa_accounting_serve},
    };
    std::vector<pollfd> handles;
    for (const service_t& service : services) {
        if (!service.binding) {
            std::fprintf(stderr, "qel-services: cannot bind: %s\n", std::strerror(zeq_errno_get()));
            return 1;
        }
        handles.push_back({service.binding.get(), POLLIN, 0});
    }

    do {
        for (const auto& [binding, answer] : services)
            while (const auto request = zeq_receive(binding.get(), {.timeout = cli_duration_t{}}))
                answer(binding.get(), request.get());
    } while (poll(handles.data(), handles.size(), -1) >= 0 || errno == EINTR);
    return 1;
}
