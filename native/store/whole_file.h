#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kelu::store {

// The data folder's documents are small; anything bigger is not one of ours.
inline constexpr std::size_t max_document_size = 16 * 1024 * 1024;

// The whole content of a regular file of at most max_document_size bytes; nothing when it is
// missing, not a regular file (a FIFO or device there must not stall the main thread), too big,
// or cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace kelu::store
