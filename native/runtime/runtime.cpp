#include "runtime/runtime.h"

#include <cstdio>
#include <string_view>

namespace kelu::runtime {

namespace {

// The message in double quotes, with backslash escapes for quotes, backslashes and controls.
std::string quoted(std::string_view message) {
  std::string out = "\"";
  for (char c : message) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string describe_failure(std::uint64_t job, std::exception_ptr error) {
  std::string task = "task " + std::to_string(job) + " panicked";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return task + " with message " + quoted(e.what());
  } catch (...) {
    return task;
  }
}

Runtime::Runtime(std::size_t threads, MainPoster post_to_main)
    : post_to_main_(std::move(post_to_main)) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { worker_loop(); });
}

Runtime::~Runtime() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void Runtime::enqueue(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void Runtime::worker_loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();  // never throws: spawn_blocking catches inside
  }
}

}  // namespace kelu::runtime
