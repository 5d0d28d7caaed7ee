#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kelu::app {

// The whole content of a file; nothing when it is missing, a folder or cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace kelu::app
