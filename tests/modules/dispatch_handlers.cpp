// The functions that the definitions of tests/dispatch name.
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_request.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

/// Prints its line, and fails for one with "fail" in it.
int print_line(param_info_cpp_* block)
{
    std::printf("%s%s\n", block->no_accounting ? "leaving" : "ran ", block->command_line);
    return std::strstr(block->command_line, "fail") != nullptr;
}

int choose_line_mode(param_info_cpp_* block)
{
    if (!block->no_accounting)
        g_forced_chmode = strdup("/exec/configure/line");
    return 0;
}

/// Gives the number in its argument as the verdict; -9 comes with a reason.
int judge(param_info_cpp_*, int, const char*, int, const char* name, const char* argument,
          char** error_text)
{
    const int verdict = std::atoi(argument);
    if (verdict == -9)
        *error_text = strdup(name);
    return verdict;
}

int show_data(const param_info_cpp_*, const void* data, size_t size)
{
    std::printf("[%.*s]\n", static_cast<int>(size), static_cast<const char*>(data));
    return 0;
}

/// The access point is the first argument.
void pick_sap(cmd_destination_t* destination, void* handle)
{
    std::memcpy(&destination->sap, cmd_rxhandle_params(handle)->args[0]->value, sizeof(uint32_t));
}
}
