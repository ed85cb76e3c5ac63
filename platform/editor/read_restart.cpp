#include "platform/editor/read_restart.h"

#include <pthread.h>

namespace {

bool reading = false;
volatile std::sig_atomic_t restart_asked = 0;

sigset_t restart_signal_alone()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, restart_signal);
    return signals;
}

} // namespace

void ask_read_restart()
{
    restart_asked = 1;
    std::raise(restart_signal);
}

restartable_read_c::restartable_read_c()
{
    sigset_t current;
    pthread_sigmask(SIG_BLOCK, nullptr, &current);
    m_was_blocked = sigismember(&current, restart_signal) == 1;
    restart_asked = 0;
    reading = true;
}

restartable_read_c::~restartable_read_c()
{
    reading = false;
    restart_asked = 0;
    // A restart signal that came from another process, and waited, is dropped here.
    if (!m_was_blocked) {
        const sigset_t signal = restart_signal_alone();
        pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
    }
}

// libtecla's archive calls this in place of sigprocmask (see the build's dependencies). It lets its
// signals in while it waits for keys; the restart signal only when the shell has asked for one.
extern "C" int editor_signal_mask(int how, const sigset_t* set, sigset_t* old)
{
    if (!reading || restart_asked || !set)
        return sigprocmask(how, set, old);
    sigset_t changed = *set;
    if (how == SIG_UNBLOCK)
        sigdelset(&changed, restart_signal);
    else if (how == SIG_SETMASK)
        sigaddset(&changed, restart_signal);
    return sigprocmask(how, &changed, old);
}
