#pragma once

// The checker process of a run, and the end of every such process when the program ends.

#include <sys/types.h>

#include <chrono>

#include "base/unique_fd.h"

namespace kelu::kelucorrect {

// A started checker, which leads its own process group, reaped exactly once. While it runs it
// is known to end_checker_runs. Leaving the run by an exception ends the checker's group and
// reaps it, so that no zombie is left.
class CheckerProcess {
 public:
  explicit CheckerProcess(pid_t pid);
  CheckerProcess(const CheckerProcess&) = delete;
  CheckerProcess& operator=(const CheckerProcess&) = delete;
  ~CheckerProcess();

  // True once the checker has ended (and is reaped); *error set when the system cannot tell.
  bool ended(int* error);
  // Waits at most `interval` for the checker to end; wakes as soon as it has.
  void wait_for_end(std::chrono::milliseconds interval);
  // Ends the checker with everything in its process group, and reaps it.
  void kill_and_reap();

 private:
  pid_t pid_;
  base::UniqueFd pidfd_;
  bool owned_ = true;
};

// Ends the checker of every run under way, with everything in its process group, and reaps it;
// a run that starts its checker from now on ends it at once. For the end of the program: a
// checker that hangs must not outlive the editor that started it. The runs themselves return
// as their checker ended.
void end_checker_runs();

}  // namespace kelu::kelucorrect
