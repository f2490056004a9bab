// What the live benchmark reads of its own process from /proc (Linux): the thread ids,
// a thread's processor time, the resident memory. Any thread.
#pragma once

#include <sys/types.h>
#include <vector>

// The ids of the process's threads.
std::vector<pid_t> ProcessThreads();
// Processor time (user and system) of thread id of this process so far, milliseconds;
// 0 for a thread that has ended. Counted in clock ticks (10 ms on most systems).
double ThreadProcessorMs(pid_t thread);
// Resident memory of the process, megabytes (MiB).
double ResidentMegabytes();
