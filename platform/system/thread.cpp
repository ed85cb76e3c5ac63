/*
 * Starts detached helper threads, handing each its name and body in one heap object. The creator
 * owns that object until pthread_create succeeds; from then on the new thread does, and frees it
 * when its body returns.
 */
#include "platform/system/thread.h"

#include <cerrno>
#include <csignal>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include <pthread.h>

namespace {

struct start_t {
    std::string name;
    std::function<void()> body;
};

void* run(void* argument)
{
    const std::unique_ptr<start_t> start(static_cast<start_t*>(argument));
    pthread_setname_np(pthread_self(), start->name.c_str());
    // The body is moved into a temporary, so what it captured is destroyed as soon as the call
    // ends, before the rest of the start object.
    std::exchange(start->body, nullptr)();
    return nullptr;
}

} // namespace

bool tamber_pthread_create(const char* name, std::function<void()> body)
{
    // The kernel refuses a longer name rather than cutting it.
    constexpr size_t name_size = 15;
    std::unique_ptr<start_t> start(new (std::nothrow) start_t);
    if (!start) {
        errno = ENOMEM;
        return false;
    }
    try {
        start->name = std::string(name).substr(0, name_size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    start->body = std::move(body);

    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0) {
        errno = error;
        return false;
    }
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    error = pthread_attr_setstacksize(&attributes, TAMBER_THREAD_STACK_SIZE);
    if (error == 0) {
        // A thread begins with its creator's mask.
        sigset_t all, before;
        // Blocking everything before the creation leaves no moment in which the new thread could
        // take a signal; the creator's own mask is restored on success and failure alike.
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        pthread_t thread{};
        error = pthread_create(&thread, &attributes, run, start.get());
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        errno = error;
        return false;
    }
    // The thread may already have freed the object, so the pointer is only dropped here, not used.
    start.release();
    return true;
}
