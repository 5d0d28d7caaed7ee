// Child processes of the touch benchmark: starting them, stopping their whole group, and the
// CPU time of a process with all its descendants.
#pragma once

#include <sys/types.h>

// Starts argv (NULL-terminated) in a process group of its own, its output sent to /dev/null.
pid_t procs_start(char* const argv[]);
// Kills the process group of pid and reaps pid.
void procs_stop(pid_t pid);
// Waits up to timeout_ms for pid to end; its exit status, or -1 (it is then stopped).
int procs_wait(pid_t pid, double timeout_ms);
// User and system CPU time of pid and every live descendant, in milliseconds.
double procs_tree_cpu_ms(pid_t root);
// Monotonic clock in milliseconds.
double procs_now_ms(void);
