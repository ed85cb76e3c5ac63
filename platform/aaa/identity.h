// Who a user is.
#pragma once

#include <string>

#include <sys/types.h>

// The account's name; its number in decimal when the host has none for it.
std::string aaa_user_name(uid_t uid);

// The name of this process's user. False when the host knows none; `name` is then the number.
bool dreft_puid_set(std::string& name);
