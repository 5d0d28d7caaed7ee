#pragma once

// The one helper through which the data folder's JSON documents are read and written.

#include <filesystem>
#include <optional>
#include <string>

#include "json/json.h"

namespace kelu::store {

// The one JSON value a file holds (white space around it allowed); nothing when the file
// cannot be read or holds anything else.
std::optional<json::Json> read_json_file(const std::filesystem::path& path);

// Writes one of the data folder's documents: the value in its pretty form (json::dump_pretty),
// its folder created first (private, as the data folder is), the file replaced atomically so a
// reader never sees half of it. A document larger than what read_whole_file takes back is not
// written. Nothing on success; otherwise the system's text alone when the folder cannot be made,
// or "PATH : TEXT" when the file cannot be (or is not) replaced.
std::optional<std::string> write_json_file(const std::filesystem::path& path,
                                           const json::Json& value);

}  // namespace kelu::store
