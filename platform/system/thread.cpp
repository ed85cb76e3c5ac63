#include "platform/system/thread.h"

#include <csignal>
#include <system_error>
#include <thread>

#include <pthread.h>

bool tamber_pthread_create(const char* name, std::function<void()> body)
{
    // A thread begins with its creator's mask.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool created = true;
    try {
        std::thread thread(std::move(body));
        pthread_setname_np(thread.native_handle(), name);
        thread.detach();
    } catch (const std::system_error&) {
        created = false;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return created;
}
