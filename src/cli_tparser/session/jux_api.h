// The system manager's session interface, as this client answers it: locally. Non-zero lets the
// caller go on. The authorization and accounting that count are the dispatcher's, through AAA.
#pragma once

#include <cstddef>
#include <ctime>

/// What an accounting record is about.
enum jux_acct_type_t : unsigned char {
    JUX_ACCT_SYSTEM_COMMAND = 1,
    JUX_ACCT_SESSION = 2,
    JUX_ACCT_COMMAND = 3,
};

extern "C" {
int clic_jux_api_setup(const char* user, const char* terminal);
int clic_jux_is_initialized();
int clic_jux_api_setup_close(const char* terminal);

/// These three leave their results as the caller preset them; no prompt is ever offered.
int clic_jux_api_authorize_exec(const char* user, int* privilege, unsigned* timeout);
int clic_jux_api_get_timeout(const char* terminal, unsigned* timeout);
int clic_jux_api_get_prompt(const char* user, char* prompt, size_t size);

int clic_jux_api_authorize_cmd(const char* user, const char* command, int privilege);
int clic_jux_api_start_acct_cmd(int* id, const char* user, const char* command, int privilege,
                                jux_acct_type_t type, std::time_t now);
int clic_jux_api_stop_acct_cmd(int id, const char* user, const char* command, int privilege,
                               jux_acct_type_t type, std::time_t now);

/// Always 0: no password raises the privilege level.
int clic_jux_api_authenticate_enable(int level, const char* user, const char* password);
int clic_jux_api_disable(int level);
}
