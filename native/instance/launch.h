#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::instance {

// What a launch asks of the running instance: the paths to open, in command-line order, and
// whether it wants a window of its own.
struct Launch {
  std::vector<std::string> files;
  bool new_window = false;

  bool operator==(const Launch&) const = default;
};

// The compact JSON line a later launch sends: {"files":[...],"new_window":false}, no line feed.
std::string launch_line(const Launch& launch);

// Reads a launch record: an object with "files" required and "new_window" optional (other keys
// ignored, a repeated key refused), or the array [files] / [files, new_window]. Only white
// space may follow the value.
std::optional<Launch> read_launch(std::string_view text);

}  // namespace kelu::instance
