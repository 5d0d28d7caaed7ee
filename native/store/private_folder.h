#pragma once

#include <filesystem>

#include "base/status.h"

namespace kelu::store {

// Creates a folder and its missing parents, each new one private to its owner (the data
// folder holds the hand-over token); an existing folder is left as it is. On failure the
// system's text.
base::Status create_private_folder(const std::filesystem::path& folder);

}  // namespace kelu::store
