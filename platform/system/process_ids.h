#pragma once

#include <cstdint>

#include <sys/types.h>

/// The id under which the transport knows this process.
uint32_t dreft_get_epid();
/// -1 when the endpoint's process has ended.
pid_t dreft_get_pid_from_epid(uint32_t epid);
pid_t dreft_get_thread_pid();
