#include "shell/testing/fake_shell.h"

#include <algorithm>
#include <utility>

namespace kelu::shell::testing {

bool FakeShell::post(std::function<void()> task) {
  {
    std::lock_guard lock(lock_);
    if (refuse_posts_) return false;
  }
  task();
  return true;
}

base::Status FakeShell::build_window(const shell::WindowSettings& settings) {
  std::lock_guard lock(lock_);
  built_.push_back(settings);
  if (!next_build_error_.empty()) return {std::exchange(next_build_error_, {})};
  open_.push_back(settings.label);
  return {};
}

std::vector<std::string> FakeShell::windows() {
  std::lock_guard lock(lock_);
  return open_;
}

base::Status FakeShell::emit(const std::string& label, const std::string& event,
                             const shell::Json& payload) {
  std::lock_guard lock(lock_);
  if (std::exchange(close_on_next_emit_, false))
    open_.erase(std::remove(open_.begin(), open_.end(), label), open_.end());
  if (std::find(open_.begin(), open_.end(), label) == open_.end()) return {"no window " + label};
  emitted_.push_back({label, event, payload});
  return {};
}

void FakeShell::emit_all(const std::string& event, const shell::Json& payload) {
  std::lock_guard lock(lock_);
  for (const std::string& label : open_) emitted_.push_back({label, event, payload});
}

base::Status FakeShell::window_request(const std::string& verb, const std::string& label) {
  std::lock_guard lock(lock_);
  if (std::find(open_.begin(), open_.end(), label) == open_.end()) return {"no window " + label};
  requests_.push_back(verb + " " + label);
  return {};
}

base::Status FakeShell::restore(const std::string& label) {
  return window_request("restore", label);
}
base::Status FakeShell::show(const std::string& label) {
  return window_request("show", label);
}
base::Status FakeShell::focus(const std::string& label) {
  return window_request("focus", label);
}
base::Status FakeShell::print(const std::string& label) {
  return window_request("print", label);
}

void FakeShell::fail_next_build(std::string error) {
  std::lock_guard lock(lock_);
  next_build_error_ = std::move(error);
}

void FakeShell::refuse_posts() {
  std::lock_guard lock(lock_);
  refuse_posts_ = true;
}

void FakeShell::close_on_next_emit() {
  std::lock_guard lock(lock_);
  close_on_next_emit_ = true;
}

void FakeShell::close_window(const std::string& label) {
  std::lock_guard lock(lock_);
  open_.erase(std::remove(open_.begin(), open_.end(), label), open_.end());
}

std::vector<shell::WindowSettings> FakeShell::built() {
  std::lock_guard lock(lock_);
  return built_;
}

std::vector<FakeShell::Emitted> FakeShell::emitted() {
  std::lock_guard lock(lock_);
  return emitted_;
}

std::vector<std::string> FakeShell::requests() {
  std::lock_guard lock(lock_);
  return requests_;
}

}  // namespace kelu::shell::testing
