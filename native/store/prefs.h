#pragma once

#include <filesystem>

#include "base/status.h"
#include "json/json.h"

namespace kelu::store {

// The preferences the page last saved, whatever JSON they are; {} when "preferences.json" is
// missing or unreadable. The page validates them.
json::Json load_prefs(const std::filesystem::path& data_dir);

// Stores the page's preferences as they are; on failure the write's error text.
base::Status save_prefs(const std::filesystem::path& data_dir, const json::Json& prefs);

}  // namespace kelu::store
