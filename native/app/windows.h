#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/state.h"
#include "shell/shell.h"

namespace kelu::app {

// "main" for opening attempt 0, then "w1", "w2", ...
std::string window_label(std::uint32_t number);

// Whether "preferences.json" of the data folder is an object whose "theme" is exactly "dark".
bool prefers_dark(const std::filesystem::path& data_dir);

// The window opener, through which every window of the program is opened, the first one
// included: a window of the page with files queued for it under its new label. Callable from
// any thread; the shell builds the window on the main thread and this waits for the outcome.
base::Status open_main_window(shell::Shell& shell, AppState& state, std::vector<std::string> files);

// Records the window that gained focus, and passes on what was still queued for a window that
// is destroyed; every other window event is the page's business.
void on_window_event(shell::Shell& shell, AppState& state, const shell::WindowEvent& event);

}  // namespace kelu::app
