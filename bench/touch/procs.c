/*
 * Runs programs in process groups of their own and measures the CPU time they use. The pid a start
 * returns is also the id of its group, which is what lets a stop reach the helpers a program has
 * spawned. Waiting with a timeout falls back on that same stop. CPU time comes from one pass over
 * /proc, after which each process is traced up through its parents to see whether it descends from
 * the root asked for.
 */
#include "procs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

pid_t procs_start(char* const argv[]) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 means a new group whose id is the child's own pid; procs_stop relies on this when it
  // signals -pid.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Only descriptors 1 and 2 are replaced. Others stay open in the child unless marked
  // close-on-exec, which lets session.c hand over the end of a pipe.
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, &attributes, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

void procs_stop(pid_t pid) {
  // Covers both a start that failed (-1) and one that never happened (0). With 0, kill would
  // signal the caller's own group.
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  waitpid(pid, NULL, 0);
}

// Polls every 2 ms. A process ended by a signal gives -1, as does a timeout.
int procs_wait(pid_t pid, double timeout_ms) {
  const double until = procs_now_ms() + timeout_ms;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (ended < 0 || procs_now_ms() >= until) break;
    usleep(2000);
  }
  procs_stop(pid);
  return -1;
}

double procs_now_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

// One process's parent and CPU ticks, from /proc/PID/stat.
struct stat_line {
  pid_t pid, parent;
  unsigned long long ticks;
};

// Returns 0 when the process has gone since the directory was listed, so the caller simply leaves
// it out.
static int read_stat(pid_t pid, struct stat_line* out) {
  char path[64], text[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* file = fopen(path, "r");
  if (!file) return 0;
  const size_t length = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  text[length] = '\0';
  // The command name may hold spaces and parentheses: the fields start after the last ')'.
  const char* rest = strrchr(text, ')');
  if (!rest) return 0;
  char state;
  int parent;
  unsigned long long utime, stime;
  // Skips ") " and reads the state and the parent, then passes over nine fields to reach user and
  // system time. Skipped fields do not count, hence 4.
  if (sscanf(rest + 2, "%c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state, &parent,
             &utime, &stime) != 4)
    return 0;
  out->pid = pid;
  out->parent = parent;
  out->ticks = utime + stime;
  return 1;
}

double procs_tree_cpu_ms(pid_t root) {
  enum { kMax = 32768 };
  // Static because 32768 entries are too much to put on the stack lightly; calls must therefore
  // not overlap.
  static struct stat_line lines[kMax];
  size_t count = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  for (struct dirent* entry; (entry = readdir(proc)) && count < kMax;) {
    char* end;
    const long pid = strtol(entry->d_name, &end, 10);
    // Only names that are numbers throughout are processes; a failed read leaves the slot for the
    // next one.
    if (*end == '\0' && pid > 0 && read_stat((pid_t)pid, &lines[count])) ++count;
  }
  closedir(proc);
  unsigned long long ticks = 0;
  for (size_t i = 0; i < count; ++i) {
    // Walks up the parents; the chain is short.
    for (pid_t at = lines[i].pid; at > 1;) {
      if (at == root) {
        ticks += lines[i].ticks;
        break;
      }
      // A parent absent from the list leaves 0, which ends the walk without counting the process.
      pid_t up = 0;
      for (size_t j = 0; j < count; ++j) {
        if (lines[j].pid == at) {
          up = lines[j].parent;
          break;
        }
      }
      at = up;
    }
  }
  // At 100 ticks a second, 25 ticks are 250 ms.
  return (double)ticks * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}
