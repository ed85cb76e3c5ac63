// The URI layer's own table of schemes.
#pragma once

#include <cstdint>
#include <string_view>

struct uri_scheme_t {
    uint32_t type;
    const char* name;
    const char* directory; // on the switch; null for a transfer protocol

    // Whether the files that `server` has under this scheme are this supervisor's own.
    bool is_here(std::string_view server) const;
};

// Null for an unknown name.
const uri_scheme_t* uri_scheme_find(std::string_view name);
