#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kelu::base {

// The whole content of a regular file of at most max_size bytes; nothing when it is missing,
// not a regular file (a FIFO or device there must not stall the caller), too big, or cannot be
// read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t max_size);

}  // namespace kelu::base
