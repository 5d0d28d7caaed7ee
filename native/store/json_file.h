#pragma once

#include <filesystem>
#include <optional>

#include "json/json.h"

namespace kelu::store {

// The one JSON value a file holds (white space around it allowed); nothing when the file
// cannot be read or holds anything else.
std::optional<json::Json> read_json_file(const std::filesystem::path& path);

}  // namespace kelu::store
