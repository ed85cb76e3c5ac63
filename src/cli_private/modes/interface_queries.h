// What the interface manager says of an interface now. `mask` is its interface-type mask: kinds for
// which the answer cannot vary are not asked about. When the manager does not answer, the result is
// `otherwise`, and unless `quiet` is set the failure is printed. 0 means that it could not be
// asked.
#pragma once

#include <cstdint>

/// The manager's own code for the layer in its last answer; -1 before the first.
extern "C" int g_last_layermode_result;

/// Routed or switched.
uint8_t cli_get_layermode(const char* name, uint64_t mask, uint8_t otherwise, int quiet);
/// Point-to-point or broadcast.
uint8_t cli_interface_is_cast_p2p(const char* name, uint64_t mask, uint8_t otherwise, int quiet);
/// Whether the port belongs to a port channel.
bool cli_if_is_member(const char* name, uint64_t mask);
