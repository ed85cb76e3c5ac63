// Interface types as the command layer names them: media numbers and masks of them.
#pragma once

#include <bit>
#include <cstdint>

/// The media number of a token that takes any kind of interface.
constexpr unsigned media_any = 255;

/// The mask bit of a media number. Media above 64 have none.
constexpr uint64_t media_to_mask(unsigned media)
{
    return media >= 1 && media <= 64 ? uint64_t{1} << (media - 1) : 0;
}

/// The media number of the lowest bit of a mask; 0 for an empty mask.
constexpr unsigned mask_to_media(uint64_t mask)
{
    return mask == 0 ? 0 : static_cast<unsigned>(std::countr_zero(mask)) + 1;
}

namespace if_mask {
constexpr uint64_t fc = media_to_mask(1);
constexpr uint64_t gigabitethernet = media_to_mask(2);
constexpr uint64_t vsan = media_to_mask(3);
constexpr uint64_t iscsi = media_to_mask(4);
constexpr uint64_t port_channel = media_to_mask(5);
constexpr uint64_t cpp = media_to_mask(6);
constexpr uint64_t fcip = media_to_mask(7);
constexpr uint64_t mgmt = media_to_mask(8);
constexpr uint64_t fv = media_to_mask(9);
constexpr uint64_t fa = media_to_mask(10);
constexpr uint64_t svc = media_to_mask(11);
constexpr uint64_t sup_fc = media_to_mask(12);
constexpr uint64_t fc_tunnel = media_to_mask(13);
constexpr uint64_t ipc = media_to_mask(14);
constexpr uint64_t loopback = media_to_mask(15);
constexpr uint64_t vlan = media_to_mask(16);
constexpr uint64_t null = media_to_mask(17);
constexpr uint64_t storage_encryption = media_to_mask(18);
constexpr uint64_t bay = media_to_mask(19);
constexpr uint64_t ext = media_to_mask(20);
constexpr uint64_t san_port_channel = media_to_mask(21);
constexpr uint64_t ethernet_port_channel = media_to_mask(22);
constexpr uint64_t tunnel = media_to_mask(23);
constexpr uint64_t ethernet = media_to_mask(24);
constexpr uint64_t sup_eth = media_to_mask(25);
constexpr uint64_t storage_api = media_to_mask(26);
constexpr uint64_t vfc = media_to_mask(28);
constexpr uint64_t remote_ethernet = media_to_mask(29);
constexpr uint64_t io_acceleration = media_to_mask(30);
constexpr uint64_t overlay = media_to_mask(31);
constexpr uint64_t tunnel_te = media_to_mask(35);
constexpr uint64_t mti = media_to_mask(36);
constexpr uint64_t vfc_port_channel = media_to_mask(40);
constexpr uint64_t pseudowire = media_to_mask(45);
constexpr uint64_t vfi = media_to_mask(49);
constexpr uint64_t shadow_pc = media_to_mask(50);
constexpr uint64_t shadow_fabpc = media_to_mask(51);
constexpr uint64_t glt = media_to_mask(54);
constexpr uint64_t bdi = media_to_mask(59);
constexpr uint64_t nve = media_to_mask(61);
constexpr uint64_t all = ~uint64_t{0};
} // namespace if_mask
