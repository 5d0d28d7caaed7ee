#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "json/json.h"

namespace kelu::store {

// The preferences the page last saved, whatever JSON they are; {} when "preferences.json" is
// missing or unreadable. The page validates them.
json::Json load_prefs(const std::filesystem::path& data_dir);

// Stores the page's preferences as they are. Nothing on success, else the write's error text.
std::optional<std::string> save_prefs(const std::filesystem::path& data_dir,
                                      const json::Json& prefs);

}  // namespace kelu::store
