#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "instance/launch.h"
#include "instance/loopback.h"

namespace kelu::instance {

// What a connection may take before it is dropped without an answer: its two lines must arrive
// within this time, each no longer than the limit.
inline constexpr std::chrono::milliseconds connection_time_limit{3000};
inline constexpr std::size_t line_limit = 1024 * 1024;

// At most this many connections are served at once, each on a thread of its own with its own
// deadline: a silent or slow client (any local user can open one) never delays another
// launch. Further connections wait in the system's queue until one ends.
inline constexpr std::ptrdiff_t concurrent_connections = 16;

// Takes in a launch that came through the listener, from the thread serving its connection:
// true when it was taken in, and only then does the client hear "ok".
using LaunchTaker = std::function<bool(Launch)>;

// Serves one connection: token line, launch line, then "ok" when take accepted the launch; any
// refusal closes the connection without an answer.
void serve_connection(Socket connection, const std::string& token, const LaunchTaker& take);

// The listener thread's body: accepts connections forever and serves them side by side.
[[noreturn]] void instance_listener(Socket listener, std::string token, LaunchTaker take);

// Becomes the instance that later launches reach: listens on 127.0.0.1, writes the endpoint
// into "instance.json" of the data folder (created private first) and starts the listener
// thread, which hands each launch to take. The port listened on, or the error text of the first
// step that failed (nothing is then listening).
std::variant<std::uint16_t, std::string> start_instance_listener(
    const std::filesystem::path& data_dir, LaunchTaker take);

}  // namespace kelu::instance
