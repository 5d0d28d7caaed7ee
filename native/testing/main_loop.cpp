#include "testing/main_loop.h"

#include <utility>

namespace kelu::test_support {

runtime::MainPoster MainLoop::poster() {
  return [this](std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ready_.notify_one();
  };
}

bool MainLoop::run_one(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (!ready_.wait_for(lock, limit, [this] { return !tasks_.empty(); })) return false;
  auto task = std::move(tasks_.front());
  tasks_.pop_front();
  lock.unlock();
  task();
  return true;
}

}  // namespace kelu::test_support
