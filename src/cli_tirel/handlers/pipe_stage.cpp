#include "cli_tirel/handlers/handler_run.h"
#include "cli_tirel/params/param_text.h"
#include "cli_tirel/session/memory.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

#include <utility>

#include <unistd.h>

namespace {

constexpr int max_strings = 15;

char* pipe_arguments[max_strings + 1];

} // namespace

char** tirel_pipe_exec_args_list(const char* name, char* const* words)
{
    if (!name || !*name || !words)
        return nullptr;
    tirel_pipe_free_args_list(pipe_arguments);

    int count = 0;
    pipe_arguments[count++] = qel_strdup(name);
    if (*words && equals_ignoring_case(*words, name))
        ++words;
    for (; *words; ++words) {
        if (!**words)
            continue;
        if (count == max_strings) {
            CLI_TRACE(trace_bit::handlers, "Process args not generated properly...");
            break;
        }
        pipe_arguments[count++] = qel_strdup(*words);
    }
    pipe_arguments[count] = nullptr;
    return pipe_arguments;
}

void tirel_pipe_free_args_list(char** vector)
{
    for (; vector && *vector; ++vector)
        qel_free(std::exchange(*vector, nullptr));
}

int tirel_launch_pipe(const tirel_token_list_t* words)
{
    if (!words)
        _exit(1);
    char** vector = tirel_pipe_exec_args_list(words->words[0], words->words);
    if (vector && vector[0])
        execvp(vector[0], vector);
    std::perror("\nError ");
    tirel_pipe_free_args_list(vector);
    return TIREL_PIPE_NOT_STARTED;
}
