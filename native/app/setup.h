#pragma once

#include <string>
#include <vector>

#include "app/state.h"
#include "shell/shell.h"

namespace kelu::app {

// Runs once on the main thread before any window exists: starts the single-instance listener
// (a failure is told on standard error, "instance unique indisponible", and the program goes on
// without it), then opens the first window with the command-line files. Fails only when that
// window cannot be opened; "instance.json" is then taken back, since the process ends.
base::Status setup_app(shell::Shell& shell, AppState& state, std::vector<std::string> files);

// On the exit of the event loop: deletes "instance.json" when it still names our port, and ends
// the checker runs under way, their process groups included.
void on_run_event(AppState& state, shell::RunEvent event);

}  // namespace kelu::app
