// Command authorization and privilege levels, answered from the rules file (aaa_rules.h).
#pragma once

#include <cstdint>
#include <string_view>

// What is to be authorized; also the codes of the methods that switch each kind on.
enum author_type_ : uint32_t {
    AAA_AUTHOR_CONFIG_COMMAND = 3,
    AAA_AUTHOR_EXEC_COMMAND = 7,
};

// The other method codes.
constexpr uint32_t AAA_AUTHOR_METHOD_CONSOLE_CONFIG = 0;
constexpr uint32_t AAA_AUTHOR_METHOD_CONSOLE_EXEC = 1;
constexpr uint32_t AAA_AUTHOR_METHOD_FALLBACK = 4;
constexpr uint32_t AAA_AUTHOR_METHOD_NO_FALLBACK = 15;

// The methods in force; also the payload of the authorization notification.
struct aaa_author_config_t {
    static constexpr uint32_t max_methods = 20;
    uint32_t methods[max_methods];
    uint32_t count;
};
static_assert(sizeof(aaa_author_config_t) == 84);

// Answers.
constexpr int AAA_AUTHOR_PASS = 1;
constexpr int AAA_AUTHOR_PASS_REPLACE = 2;
constexpr int AAA_AUTHOR_DENIED = 0x10;
constexpr int AAA_AUTHOR_ERROR = 0x11; // the rules file is faulty
constexpr int AAA_AUTHOR_IGNORE_ROLES = 0x800;
constexpr int AAA_AUTHOR_USE_LOCAL_ROLES = 0x1600;
constexpr int AAA_AUTHOR_UNKNOWN_USER = 0x2400; // local roles decide

// Fills `config`. Returns 0, or AAA_AUTHOR_ERROR.
int aaa_cmd_author_config_update(aaa_author_config_t& config);

// The answer for one command line of `user`, whose secrets the caller has masked.
int aaa_cmd_authorize(std::string_view user, std::string_view line, author_type_ type);

const char* aaa_qel_author_error_to_str(int answer);

constexpr int AAA_MIN_PRIVILEGE = 1;
constexpr int AAA_MAX_PRIVILEGE = 15;

// The highest privilege level that `user` is granted.
int aaa_user_privilege(std::string_view user);

// The level at which a session of `user` begins: the one that the user's line states, else the
// highest there is.
int aaa_user_session_privilege(std::string_view user);
