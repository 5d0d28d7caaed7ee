#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "json/json.h"
#include "shell/shell.h"

namespace kelu::app {

// The preferences the page last saved, whatever JSON they are; {} when "preferences.json" is
// missing or unreadable. The page validates them.
json::Json prefs_load(const std::filesystem::path& data_dir);

// Stores the page's preferences as they are, then sends them as "prefs" to every other open
// window so each can follow. Nothing on success, else the write's error text (nothing sent).
std::optional<std::string> prefs_save(shell::Shell& shell, const std::string& caller,
                                      const std::filesystem::path& data_dir,
                                      const json::Json& prefs);

}  // namespace kelu::app
