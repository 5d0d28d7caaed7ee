#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelu::app {

// The program's one application state, shared by the main thread, the command tasks and the
// single-instance listener. The queue, the focused label and the port each have a lock of their
// own; every member takes exactly one of them, only for the copy or update itself.
class AppState {
 public:
  explicit AppState(std::filesystem::path data_dir);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const std::filesystem::path& data_dir() const { return data_dir_; }

  // The paths waiting for a window, by label.
  void replace_launches(const std::string& label, std::vector<std::string> files);
  void append_launches(const std::string& label, const std::vector<std::string>& files);
  // Removes and answers the window's queue; empty when it has none.
  std::vector<std::string> take_launches(const std::string& label);

  // The window that last gained focus or was last opened; empty before the first.
  std::string last_focused() const;
  void set_last_focused(std::string label);

  // The listener's port, once setup has it listening.
  std::optional<std::uint16_t> instance_port() const;
  void set_instance_port(std::uint16_t port);

  // The number of the next window opening attempt: 0 for the first, then 1, 2, ...
  std::uint32_t next_window_number();

 private:
  const std::filesystem::path data_dir_;

  mutable std::mutex launches_lock_;
  std::map<std::string, std::vector<std::string>> launches_;

  mutable std::mutex last_focused_lock_;
  std::string last_focused_;

  mutable std::mutex instance_port_lock_;
  std::optional<std::uint16_t> instance_port_;

  std::atomic<std::uint32_t> window_counter_{0};
};

}  // namespace kelu::app
