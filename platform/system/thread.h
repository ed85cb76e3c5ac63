// Helper threads. One must hold the process lock (wrq.h) while it is in the library.
#pragma once

#include <cstddef>
#include <functional>

/// What a helper thread has for its stack, whatever stack limit the process was started with: a
/// 32-bit process has room for only a few threads of a large limit.
constexpr size_t TAMBER_THREAD_STACK_SIZE = size_t{8} << 20;

/// Starts a detached thread that gets no signals. False when it cannot be created, with errno
/// saying why.
bool tamber_pthread_create(const char* name, std::function<void()> body);
