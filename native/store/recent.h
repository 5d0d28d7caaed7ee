#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace kelu::app {

inline constexpr std::size_t recent_limit = 15;

// One call's change of the recent-file list; none of them only reads the list.
struct RecentChange {
  std::optional<std::string> add;
  std::optional<std::string> remove;
  bool clear = false;
};

// Applies the change to "recent.json" (clear, then remove, then add in front, then keep the
// first 15; paths compared byte for byte) and answers the new list, most recent first. When the
// list changed it is written and sent as "recent" to every window, the caller's included; a
// failed write still answers and sends the new list. Never fails.
std::vector<std::string> recent_files(shell::Shell& shell, const std::filesystem::path& data_dir,
                                      const RecentChange& change);

}  // namespace kelu::app
