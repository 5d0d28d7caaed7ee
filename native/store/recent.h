#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"

namespace kelu::store {

inline constexpr std::size_t recent_limit = 15;

// One call's change of the recent-file list; none of them only reads the list.
struct RecentChange {
  std::optional<std::string> add;
  std::optional<std::string> remove;
  bool clear = false;
};

// The list in "recent.json", most recent first; anything but an array of strings counts as an
// empty one.
std::vector<std::string> read_recent_files(const std::filesystem::path& data_dir);

// The list after the change: clear, then remove, then add in front, then keep the first
// recent_limit; paths compared byte for byte.
std::vector<std::string> apply_recent_change(std::vector<std::string> list,
                                             const RecentChange& change);

// Writes the list as "recent.json"; on failure the write's error text.
base::Status write_recent_files(const std::filesystem::path& data_dir,
                                const std::vector<std::string>& list);

}  // namespace kelu::store
