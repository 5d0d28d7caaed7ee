#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lib/launch.h"
#include "lib/loopback.h"
#include "lib/state.h"
#include "shell/shell.h"

namespace kelu::app {

// What a connection may take before it is dropped without an answer: its two lines must arrive
// within this time, each no longer than the limit.
inline constexpr std::chrono::milliseconds connection_time_limit{3000};
inline constexpr std::size_t line_limit = 1024 * 1024;

// The window that receives a later launch: the last focused one when it is still open, else
// the first open window, else none.
std::optional<std::string> choose_target(const std::string& last_focused,
                                         const std::vector<std::string>& open_windows);

// Hands a launch to the running instance: queues its paths for the target window and brings
// that window forward, or has the main thread open a new window and waits for it. True when
// the launch was taken in (a new window that failed to open was not).
bool deliver_launch(shell::Shell& shell, AppState& state, Launch launch);

// At most this many connections are served at once, each on a thread of its own with its own
// deadline: a silent or slow client (any local user can open one) never delays another
// launch. Further connections wait in the system's queue until one ends.
inline constexpr std::ptrdiff_t concurrent_connections = 16;

// Serves one connection: token line, launch line, then "ok" when the launch was taken in; any
// refusal closes the connection without an answer.
void serve_connection(Socket connection, const std::string& token, shell::Shell& shell,
                      AppState& state);

// The listener thread's body: accepts connections forever and serves them side by side.
[[noreturn]] void instance_listener(Socket listener, std::string token, shell::Shell& shell,
                                    AppState& state);

// The main-thread task a launch posts when it needs a window of its own. A failure is told on
// standard error ("nouvelle fenêtre impossible") and answered to the caller.
shell::Result open_window_later(shell::Shell& shell, AppState& state,
                                std::vector<std::string> files);

}  // namespace kelu::app
