#pragma once

// The one helper through which the data folder's JSON documents are read and written.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "base/status.h"
#include "json/json.h"

namespace kelu::store {

// The data folder's documents are small; anything bigger is not one of ours.
inline constexpr std::size_t max_document_size = 16 * 1024 * 1024;

// The one JSON value a file holds (white space around it allowed); nothing when the file
// cannot be read, is not a regular file of at most max_document_size bytes, or holds anything
// else.
std::optional<json::Json> read_json_file(const std::filesystem::path& path);

// Writes one of the data folder's documents: the value in its pretty form (json::dump_pretty),
// its folder created first (private, as the data folder is), the file replaced atomically so a
// reader never sees half of it. A document larger than max_document_size is not
// written. On failure the system's text alone when the folder cannot be made,
// or "PATH : TEXT" when the file cannot be (or is not) replaced.
base::Status write_json_file(const std::filesystem::path& path, const json::Json& value);

}  // namespace kelu::store
