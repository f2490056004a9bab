// What the live benchmark reads of its own process from /proc (Linux): the thread ids,
// a thread's processor time, the resident memory. Any thread.
#pragma once

#include <sys/types.h>
#include <vector>

// The ids of the process's threads.
std::vector<pid_t> ProcessThreads();
// Processor time of thread id of this process so far, milliseconds (from the scheduler's
// own count, nanoseconds); 0 for a thread that has ended.
double ThreadProcessorMs(pid_t thread);
// Resident memory of the process, megabytes (MiB).
double ResidentMegabytes();
