#pragma once

// A stand-in for the main thread's event loop in tests: completions posted by the runtime wait
// in a queue until the test thread runs them.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "runtime/runtime.h"

namespace kelu::test_support {

class MainLoop {
 public:
  runtime::MainPoster poster();
  // Runs the next completion, waiting for it at most `limit`; false when none came.
  bool run_one(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace kelu::test_support
