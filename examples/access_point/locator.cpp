// An access-point handler: it keeps a locator LED for each card. Its commands are in locator.cli.
#include "platform/runtime/cmd_service.h"

#include <cerrno>
#include <cstdio>
#include <set>

#include <poll.h>

namespace {

constexpr zeq_sap_t locator_sap = 2001;
enum : uint32_t { set_led = 1, show_led = 2 };

} // namespace

int main()
{
    cmd_service_c service(locator_sap, "locator");
    if (service.handle() < 1) {
        std::fprintf(stderr, "locator: access point %d is taken\n", locator_sap);
        return 1;
    }

    // One process stands for all cards here; a request's `node` says which one is meant.
    std::set<uint32_t> lit;
    service.on(set_led, "locator-led", [&](const cmd_request_t& request, cmd_reply_t&) {
        if (request.no_form)
            lit.erase(request.node);
        else
            lit.insert(request.node);
        return CMD_STATUS_OK;
    });
    service.on(show_led, "show locator-led", [&](const cmd_request_t& request, cmd_reply_t& reply) {
        reply.output = lit.contains(request.node) ? "Locator LED is on\n" : "Locator LED is off\n";
        return CMD_STATUS_OK;
    });

    pollfd handle{service.handle(), POLLIN, 0};
    do
        service.serve_pending();
    while (poll(&handle, 1, -1) >= 0 || errno == EINTR);
    return 1;
}
