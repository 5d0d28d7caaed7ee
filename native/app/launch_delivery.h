#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/state.h"
#include "instance/launch.h"
#include "shell/shell.h"

namespace kelu::app {

// The window that receives a later launch: the last focused one when it is still open, else
// the first open window, else none.
std::optional<std::string> choose_target(const std::string& last_focused,
                                         const std::vector<std::string>& open_windows);

// Takes in a launch that reached the listener, from the thread serving it: queues its paths for
// the target window and brings that window forward, or has the main thread open a new window
// and waits for it. True when the launch was taken in (a new window that failed to open was
// not).
bool deliver_launch(shell::Shell& shell, AppState& state, instance::Launch launch);

// On the main thread, as a window is destroyed: paths still queued for it (launches that reached
// it while it was closing, which its page no longer takes) go on to the last focused of the other
// windows, or to a new window when none is left, as a launch arriving now would.
void pass_on_launches(shell::Shell& shell, AppState& state, const std::string& closed);

// The main-thread task a launch posts when it needs a window of its own: opens it at once. A
// failure is told on standard error ("nouvelle fenêtre impossible") and answered to the caller.
base::Status open_window_later(shell::Shell& shell, AppState& state,
                               std::vector<std::string> files);

}  // namespace kelu::app
