#pragma once

// The commands over the data folder's documents: prefs_save and recent_files.

#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"
#include "json/json.h"
#include "shell/shell.h"
#include "store/recent.h"

namespace kelu::commands {

// prefs_save: stores the page's preferences as they are, then sends them as "prefs" to every
// other open window so each can follow. On failure the write's error text (nothing sent).
base::Status prefs_save(shell::Shell& shell, const std::string& caller,
                        const std::filesystem::path& data_dir, const json::Json& prefs);

// recent_files: applies the change to "recent.json" and answers the new list, most recent
// first. When the list changed it is written and sent as "recent" to every window, the caller's
// included; a failed write still answers and sends the new list. Never fails.
std::vector<std::string> recent_files(shell::Shell& shell, const std::filesystem::path& data_dir,
                                      const store::RecentChange& change);

}  // namespace kelu::commands
