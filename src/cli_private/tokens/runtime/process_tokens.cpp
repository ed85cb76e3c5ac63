#include "cli_private/tokens/runtime/process_tokens.h"

namespace {

// Never destroyed: a session withdraws its values while the process ends.
dynamic_token_ptrs_c& own_tokens()
{
    static auto* tokens = new dynamic_token_ptrs_c;
    return *tokens;
}

} // namespace

bool cli_add_dynamic_item_with_pid(const char* token, const char* keyword, unsigned pid)
{
    constexpr int case_sensitive = 1;
    return own_tokens().add_token_item(token, keyword, pid, nullptr, nullptr, case_sensitive);
}

void cli_del_dynamic_item_with_pid(const char* token, const char* keyword, unsigned pid)
{
    own_tokens().del_token_item(token, keyword, pid, nullptr);
}

dynamic_token_c* find_run_time_token(const dynamic_token_ptrs_c& server_tokens, const char* name,
                                     bool per_process)
{
    dynamic_token_c* token = nullptr;
    if (!per_process || !own_tokens().find_tokens(name, token))
        server_tokens.find_tokens(name, token);
    return token;
}
