/*
 * Puts questions to the user through qel_util_user_input_get, lending it a temporary session block
 * that carries the script mode and the g_cli_tecla_handle.
 */
#include "cli_tirel/session/session.h"
#include "platform/system/user_input.h"
#include "platform/values/text.h"
#include "qel/handler.h"

namespace {

template <size_t Size>
void ask(user_input_request_t request, char (&answer)[Size])
{
    param_info_cpp_ session{};
    session.script_mode = g_cli_execution_mode != 0;
    session.tecla_handle = g_cli_tecla_handle;
    request.session = &session;
    // Leaves room for the terminator.
    request.limit = Size - 1;
    qel_util_user_input_get(request, answer);
}

} // namespace

int cli_can_i(const char* question, int default_no)
{
    // No question counts as consent.
    if (!question || !*question)
        return 1;
    char answer[5] = ""; // one more than "yes" has, so that "yesterday" is no
    // `default_no` picks the default answer; the script answer is yes either way.
    ask({.prompt = question, .default_answer = default_no ? "no" : "yes", .script_answer = "yes"},
        answer);
    return equals_ignoring_case(answer, "y") || equals_ignoring_case(answer, "yes");
}

char* cli_ask(const char* question, const char* default_answer)
{
    if (!question || !*question)
        return nullptr;
    char answer[201] = "";
    ask({.prompt = question, .default_answer = default_answer ? default_answer : ""}, answer);
    // The caller frees the copy, which holds at most 200 characters.
    return strdup(answer);
}
