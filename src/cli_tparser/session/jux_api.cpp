#include "cli_tparser/session/jux_api.h"

int clic_jux_api_setup(const char*, const char*)
{
    return 1;
}

int clic_jux_is_initialized()
{
    return 1;
}

int clic_jux_api_setup_close(const char*)
{
    return 1;
}

int clic_jux_api_authorize_exec(const char*, int*, unsigned*)
{
    return 1;
}

int clic_jux_api_get_timeout(const char*, unsigned*)
{
    return 1;
}

int clic_jux_api_get_prompt(const char*, char*, size_t)
{
    return 0;
}

int clic_jux_api_authorize_cmd(const char*, const char*, int)
{
    return 1;
}

int clic_jux_api_start_acct_cmd(int*, const char*, const char*, int, jux_acct_type_t, std::time_t)
{
    return 1;
}

int clic_jux_api_stop_acct_cmd(int, const char*, const char*, int, jux_acct_type_t, std::time_t)
{
    return 1;
}

int clic_jux_api_authenticate_enable(int, const char*, const char*)
{
    return 0;
}

int clic_jux_api_disable(int)
{
    return 1;
}
