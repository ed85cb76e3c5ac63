#include "cli_private/tokens/interfaces/media_types.h"

#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

// clang-format off
constexpr const char* media_names[] = {
    "Unknown",
    /*  1 */ "fc", "gigabitethernet", "vsan", "iscsi", "port-channel",
    /*  6 */ "cpp", "fcip", "mgmt", "fv", "fa",
    /* 11 */ "svc", "sup-fc", "fc-tunnel", "ipc", "loopback",
    /* 16 */ "vlan", "null", "sen", "bay", "ext",
    /* 21 */ "san-port-channel", "ethernet-port-channel", "tunnel", "ethernet", "sup-eth",
    /* 26 */ "sti", "vethernet", "vfc", "remote-ethernet", "acc",
    /* 31 */ "overlay", "lveth", "veth", "jaz-ethernet", "tunnel-te",
    /* 36 */ "mti", "control", "data", "vfc-veth", "vfc-port-channel",
    /* 41 */ "plc", "serial", "cellular", "dialer", "pseudowire",
    /* 46 */ "wimax", "efp-ethernet", "efp-ethernet-port-channel", "vfi", "shadow-pc",
    /* 51 */ "shadow-fabpc", "wpan", "wifi", "glt", "vni",
    /* 56 */ "vsi-ethernet", "vsi-ethernet-port-channel", "vtep", "bdi", "IPStorage",
    /* 61 */ "nve", "internal-if", "remote-fc", "secy", "Super",
    /* 66 */ "10GigEther", "POS", "RP-to-RP", "Autotunnel", "eth-port-channel",
};
// clang-format on
static_assert(std::size(media_names) == media_type_count);

} // namespace

int qel_get_media_str(const char* const** table)
{
    *table = media_names;
    return media_type_count;
}

unsigned qel_str_to_media(const char* name)
{
    if (!name)
        return 0;
    const size_t length = std::strlen(name);
    unsigned found = media_any;
    for (unsigned media = 1; media < media_type_count; ++media) {
        if (strncasecmp(media_names[media], name, length) != 0)
            continue;
        if (found != media_any)
            return media_any;
        found = media;
    }
    return found;
}

const char* qel_media_to_str(unsigned char media)
{
    return media_names[media < media_type_count ? media : 0];
}
