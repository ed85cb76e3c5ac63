// The switch's services as processes: finding them, and learning of their end.
#pragma once

#include <sys/types.h>

/// The process of the component with that full name; -1 when it does not run.
pid_t dreft_get_pid_by_name(const char* name);

/// A descriptor that polls readable once the process has ended, or -1. It stays the service's.
int dreft_procterm_notify(pid_t pid);
/// The process's end is expected: its descriptor never becomes readable.
void dreft_procterm_unnotify(pid_t pid);
