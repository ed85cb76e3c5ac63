// Handlers, completion hooks and a plug-in callback that misbehave on request.
#include "qel/completion.h"
#include "qel/handler.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <termios.h>
#include <unistd.h>

extern "C" {

int probe_return(param_info_cpp_* block)
{
    return static_cast<int>(block->command_id);
}

int probe_print_pid(param_info_cpp_*)
{
    std::printf("%d\n", getpid());
    return 0;
}

// Keeps signalling the shell that waits for it.
int probe_pester_parent(param_info_cpp_*)
{
    for (int i = 0; i < 20; ++i) {
        kill(getppid(), SIGUSR1);
        usleep(1000);
    }
    return 3;
}

// Switches the terminal's echo off, then dies of the signal in the command id, if any.
int probe_spoil_terminal(param_info_cpp_* block)
{
    termios modes;
    if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
        modes.c_lflag &= ~ECHO;
        tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    }
    if (const int number = static_cast<int>(block->command_id)) {
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
    return 0;
}

qel_completions_t* bootvar_complete(const char* text, param_info_cpp_*)
{
    const std::string_view fault = text;
    if (fault == "null")
        return nullptr;
    auto* list = static_cast<qel_completions_t*>(std::calloc(1, sizeof(qel_completions_t)));
    list->count = 2;
    list->error = fault == "error";
    if (fault == "no array")
        return list;
    list->completions = static_cast<completions_entry_t**>(std::calloc(2, sizeof(void*)));
    for (int i = 0; i < (fault == "no entry" ? 1 : 2); ++i) {
        list->completions[i] =
            static_cast<completions_entry_t*>(std::calloc(1, sizeof(completions_entry_t)));
        if (i == 0 || fault != "no value")
            list->completions[i]->value = strdup("image");
    }
    return list;
}

void plugincb_apps_load_init(int id, const void*, const char* directory)
{
    std::printf("plug-in %d in %s\n", id, directory);
}
}
