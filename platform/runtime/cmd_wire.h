// What the two sides of an access-point command say to each other: a serialized list of fields in
// each direction. A reply may also hold failed ranges.
#pragma once

#include <cstdint>
#include <string_view>

namespace cmd_wire {

// The fields of a request.
constexpr std::string_view request = "request"; ///< a request_t
constexpr std::string_view line = "line";
constexpr std::string_view argument = "argument"; ///< an argument_t and the value; one for each

// The fields of a reply.
constexpr std::string_view status = "status";
constexpr std::string_view output = "output";
constexpr std::string_view data = "data";
constexpr std::string_view mode_data = "mode-data";

struct request_t {
    uint32_t command_id;
    uint32_t no_form;
    uint32_t leaving_mode;
    uint32_t output_format;
    uint32_t node;
    uint32_t owner_sap;
    uint32_t mode_data;
    uint32_t mode_data_set;
    uint32_t ha_sync;
    uint32_t attributes[3];
};

struct argument_t {
    uint32_t tid;
    uint32_t type;
    uint32_t subtype;
    uint32_t reserved;
    uint64_t if_mask;
};

static_assert(sizeof(request_t) == 48 && sizeof(argument_t) == 24);

} // namespace cmd_wire
