#include "app/launch_delivery.h"

#include <algorithm>
#include <future>
#include <memory>
#include <utility>

#include "app/notice.h"
#include "app/windows.h"

namespace kelu::app {
namespace {

// Posts the opening of a new window to the main thread and waits for its outcome, so the
// client hears "ok" only for a launch that really got its window.
bool open_on_main_thread(shell::Shell& shell, AppState& state, std::vector<std::string> files) {
  auto outcome = std::make_shared<std::promise<bool>>();
  std::future<bool> opened = outcome->get_future();
  bool posted = shell.post([&shell, &state, files = std::move(files), outcome]() mutable {
    outcome->set_value(open_window_later(shell, state, std::move(files)).ok());
  });
  if (!posted) return false;
  try {
    return opened.get();
  } catch (const std::future_error&) {
    return false;  // the loop dropped the task without running it
  }
}

// Queues the paths for an open window, tells its page and brings it forward; false when the
// window was gone by the time its page was to be told.
bool queue_for(shell::Shell& shell, AppState& state, const std::string& target,
               const std::vector<std::string>& files) {
  state.append_launches(target, files);
  if (!shell.emit(target, "launch", nullptr).ok()) return false;
  // The window may still close before these requests; their failures change nothing.
  static_cast<void>(shell.restore(target));
  static_cast<void>(shell.show(target));
  static_cast<void>(shell.focus(target));
  return true;
}

}  // namespace

std::optional<std::string> choose_target(const std::string& last_focused,
                                         const std::vector<std::string>& open_windows) {
  if (std::find(open_windows.begin(), open_windows.end(), last_focused) != open_windows.end())
    return last_focused;
  if (!open_windows.empty()) return open_windows.front();
  return std::nullopt;
}

bool deliver_launch(shell::Shell& shell, AppState& state, instance::Launch launch) {
  std::optional<std::string> target = choose_target(state.last_focused(), shell.windows());
  if (!target || launch.new_window || launch.files.empty())
    return open_on_main_thread(shell, state, std::move(launch.files));
  // A window that closed after it was chosen would never take its queue: the paths, with any
  // it had not taken yet, get a window of their own.
  if (!queue_for(shell, state, *target, launch.files))
    return open_on_main_thread(shell, state, state.take_launches(*target));
  return true;
}

void pass_on_launches(shell::Shell& shell, AppState& state, const std::string& closed) {
  std::vector<std::string> files = state.take_launches(closed);
  if (files.empty()) return;
  std::vector<std::string> others = shell.windows();
  std::erase(others, closed);
  std::optional<std::string> target = choose_target(state.last_focused(), others);
  if (target && queue_for(shell, state, *target, files)) return;
  if (target) files = state.take_launches(*target);
  static_cast<void>(open_window_later(shell, state, std::move(files)));
}

base::Status open_window_later(shell::Shell& shell, AppState& state,
                               std::vector<std::string> files) {
  base::Status opened = open_main_window(shell, state, std::move(files));
  if (!opened.ok()) report_problem("nouvelle fenêtre impossible (" + opened.error + ")");
  return opened;
}

}  // namespace kelu::app
