// A location as text, from the record in which handlers receive it.
#pragma once

#include "qel/uri.h"

#include <string>

/// "[user@]server[:port]", without the password; empty without a server.
std::string uri_authority(const uri_info_t& uri);

/// The location as a user types it, without the password.
std::string uri_to_string(const uri_info_t& uri);
