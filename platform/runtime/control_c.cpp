#include "platform/runtime/control_c.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_interrupted;

} // namespace

void cmd_control_c_monitor()
{
    cmd_control_c_clear();
    struct sigaction action {};
    if (sigaction(SIGINT, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
        return;
    action = {};
    action.sa_handler = [](int) { cmd_control_c_raise(); };
    sigaction(SIGINT, &action, nullptr);
}

int cmd_control_c_check()
{
    return g_interrupted;
}

void cmd_control_c_raise()
{
    g_interrupted = 1;
}

void cmd_control_c_clear()
{
    g_interrupted = 0;
}
