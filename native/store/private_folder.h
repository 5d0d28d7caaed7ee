#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kelu::store {

// Creates a folder and its missing parents, each new one private to its owner (the data
// folder holds the hand-over token); an existing folder is left as it is. On failure answers
// the system's text.
std::optional<std::string> create_private_folder(const std::filesystem::path& folder);

}  // namespace kelu::store
