#include "app/state.h"

#include <utility>

namespace kelu::app {

AppState::AppState(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

void AppState::replace_launches(const std::string& label, std::vector<std::string> files) {
  std::lock_guard lock(launches_lock_);
  launches_[label] = std::move(files);
}

void AppState::append_launches(const std::string& label, const std::vector<std::string>& files) {
  std::lock_guard lock(launches_lock_);
  std::vector<std::string>& queue = launches_[label];
  queue.insert(queue.end(), files.begin(), files.end());
}

std::vector<std::string> AppState::take_launches(const std::string& label) {
  std::lock_guard lock(launches_lock_);
  auto found = launches_.find(label);
  if (found == launches_.end()) return {};
  std::vector<std::string> files = std::move(found->second);
  launches_.erase(found);
  return files;
}

std::string AppState::last_focused() const {
  std::lock_guard lock(last_focused_lock_);
  return last_focused_;
}

void AppState::set_last_focused(std::string label) {
  std::lock_guard lock(last_focused_lock_);
  last_focused_ = std::move(label);
}

std::optional<std::uint16_t> AppState::instance_port() const {
  std::lock_guard lock(instance_port_lock_);
  return instance_port_;
}

void AppState::set_instance_port(std::uint16_t port) {
  std::lock_guard lock(instance_port_lock_);
  instance_port_ = port;
}

std::uint32_t AppState::next_window_number() {
  return window_counter_.fetch_add(1);
}

}  // namespace kelu::app
