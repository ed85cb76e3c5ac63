#include "platform/system/control_c.h"

#include <csignal>

#include <pthread.h>

namespace {

volatile std::sig_atomic_t g_interrupted;
/// Once SIGINT has a handler, it keeps one: whoever changes it for a while puts it back.
/// A forked child may set its own, and looks again.
bool g_handler_seen;
[[maybe_unused]] const int g_fork_handler =
    pthread_atfork(nullptr, nullptr, [] { g_handler_seen = false; });

} // namespace

void cmd_control_c_monitor()
{
    cmd_control_c_clear();
    if (g_handler_seen)
        return;
    struct sigaction action {};
    if (sigaction(SIGINT, nullptr, &action) != 0)
        return;
    g_handler_seen = true;
    if (action.sa_handler != SIG_DFL)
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
