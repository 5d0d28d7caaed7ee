#include "kelucorrect/checker_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

namespace kelu::kelucorrect {
namespace {

// The checkers that runs are waiting for. A number leaves the set, under its lock, when its
// process is reaped, so that a number freed for another process is never signalled.
struct Running {
  std::mutex mutex;
  std::set<pid_t> pids;
  bool ending = false;
};

// Never destroyed: runs on the pool's threads may still be under way while the program's
// static objects are destroyed at exit.
Running& running() {
  static Running* checkers = new Running;
  return *checkers;
}

void kill_group(pid_t pid) {
  ::kill(-pid, SIGKILL);  // the checker leads its own group: this also ends what it started
  // A checker that moved to another group is no longer in that one; the wait that follows must
  // not wait for a process that nothing ended.
  ::kill(pid, SIGKILL);
}

void reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

// The descriptor that tells when the process ends (Linux 5.3); without it the wait sleeps.
CheckerProcess::CheckerProcess(pid_t pid)
    : pid_(pid), pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {
  Running& checkers = running();
  std::lock_guard lock(checkers.mutex);
  checkers.pids.insert(pid_);
  if (checkers.ending) kill_group(pid_);
}

CheckerProcess::~CheckerProcess() {
  if (owned_) kill_and_reap();
}

bool CheckerProcess::ended(int* error) {
  Running& checkers = running();
  std::lock_guard lock(checkers.mutex);
  if (!checkers.pids.contains(pid_)) {  // the program's end reaped it
    owned_ = false;
    return true;
  }
  int status = 0;
  pid_t got = 0;
  while ((got = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return false;
  const int wait_error = got == pid_ ? 0 : errno;
  // Reaped, or no longer ours to signal: its number may already name another process.
  checkers.pids.erase(pid_);
  owned_ = false;
  if (wait_error == 0) return true;
  *error = wait_error;
  return false;
}

void CheckerProcess::wait_for_end(std::chrono::milliseconds interval) {
  if (pidfd_) {
    pollfd ready{pidfd_.get(), POLLIN, 0};
    ::poll(&ready, 1, static_cast<int>(interval.count()));
  } else {
    std::this_thread::sleep_for(interval);
  }
}

void CheckerProcess::kill_and_reap() {
  owned_ = false;
  {
    Running& checkers = running();
    std::lock_guard lock(checkers.mutex);
    if (checkers.pids.erase(pid_) == 0) return;  // the program's end reaped it
    kill_group(pid_);
  }
  reap(pid_);
}

void end_checker_runs() {
  Running& checkers = running();
  std::lock_guard lock(checkers.mutex);
  checkers.ending = true;
  for (pid_t pid : checkers.pids) kill_group(pid);
  for (pid_t pid : checkers.pids) reap(pid);
  checkers.pids.clear();
}

}  // namespace kelu::kelucorrect
