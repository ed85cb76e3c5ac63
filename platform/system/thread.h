// Helper threads. One must hold the process lock (wrq.h) while it is in the library.
#pragma once

#include <functional>

/// Starts a detached thread that gets no signals. False when it cannot be created.
bool tamber_pthread_create(const char* name, std::function<void()> body);
