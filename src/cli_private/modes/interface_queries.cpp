#include "cli_private/modes/interface_queries.h"

#include "cli_private/common/switches.h"
#include "cli_private/modes/cli_iib_cache.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/if_mask.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/system/syserr.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>

int g_last_layermode_result = -1;

namespace {

// Each kind of question attaches to the manager on first use, and again after a failure.
struct manager_client_t {
    bool attached = false;

    // Attaches if need be, and finds the interface. Says why when it cannot.
    bool prepare(const char* name, uint32_t& ifindex)
    {
        if (!attached) {
            if (const int status = im_ext_sbcr_init(0, 0, "cli")) {
                std::fprintf(stderr,
                             "cli: Could not initialize shared database client, rc=0x%x [%s]\n",
                             status, syserr2str(status));
                return false;
            }
            attached = true;
        }
        if (qel_interface_name_to_ifindex(name, &ifindex))
            return true;
        cli_debug_history("api: Couldn't parse interface name %s", name);
        std::printf("cannot get ifindex for %s\n", name);
        return false;
    }
};

bool is_one_of(uint64_t mask, std::initializer_list<uint64_t> masks)
{
    return std::ranges::find(masks, mask) != masks.end();
}

uint8_t layer_of_answer(uint32_t answer)
{
    g_last_layermode_result = static_cast<int>(answer);
    if (answer == im_layer_routed)
        return iib_layer::routed;
    if (answer == im_layer_switched)
        return iib_layer::switched;
    std::printf("im_get_ifindex_layermode: unknown layer mode %d\n", g_last_layermode_result);
    return 0;
}

uint8_t cast_of_answer(uint32_t answer)
{
    if (answer <= 1)
        return answer ? iib_cast::point_to_point : iib_cast::broadcast;
    const int medium = static_cast<int>(answer);
    std::printf("im_get_ifindex_p2p_mode: unknown cast mode %d medium_type=%d\n", medium, medium);
    return 0;
}

} // namespace

uint8_t cli_get_layermode(const char* name, uint64_t mask, uint8_t otherwise, int quiet)
{
    if (!is_one_of(mask,
                   {if_mask::ethernet, if_mask::remote_ethernet, if_mask::ethernet_port_channel}))
        return otherwise;

    static manager_client_t client;
    im_query_t query;
    if (!client.prepare(name, query.ifindex))
        return 0;
    const int result = im_get_ifindex_layermode_list(&query, 1);
    if (result == 0 && query.status == 0)
        return layer_of_answer(query.answer);
    if (!quiet && !g_cli_verify_mode) {
        std::printf("im_get_ifindex_layermode failure %x %x %x\n", result, query.status, errno);
        client.attached = false;
    }
    return otherwise;
}

uint8_t cli_interface_is_cast_p2p(const char* name, uint64_t mask, uint8_t otherwise, int quiet)
{
    if (!is_one_of(mask, {if_mask::ethernet, if_mask::remote_ethernet,
                          if_mask::ethernet_port_channel, if_mask::vlan, if_mask::bdi}))
        return otherwise;

    // It is given up when two attachments in a row have brought no answer.
    constexpr int max_attachments = 2;
    static manager_client_t client;
    static int attachments;
    while (true) {
        if (!client.attached)
            ++attachments;
        im_query_t query;
        if (!client.prepare(name, query.ifindex))
            return 0;
        const int result = im_get_ifindex_p2p_mode_list(&query, 1);
        if (result == 0 && query.status == 0) {
            attachments = 0;
            return cast_of_answer(query.answer);
        }
        if (quiet || g_cli_verify_mode)
            return otherwise;
        client.attached = false;
        if (attachments >= max_attachments) {
            attachments = 0;
            std::printf("im_get_ifindex_p2p_mode failure %x %x %x\n", result, query.status, errno);
            return otherwise;
        }
    }
}

bool cli_if_is_member(const char* name, uint64_t mask)
{
    if (!is_one_of(mask,
                   {if_mask::gigabitethernet, if_mask::ethernet, if_mask::ethernet_port_channel}))
        return false;

    static manager_client_t client;
    uint32_t ifindex = 0;
    pcm_membership_t membership;
    return client.prepare(name, ifindex) && pcm_get_pc_for_port(ifindex, &membership) == 0 &&
           membership.port_channel != 0;
}
