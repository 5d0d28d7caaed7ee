#pragma once

#include <filesystem>

namespace kelu::base {

// Where the program and the checker keep their data: APPDATA, else the home folder joined with
// "AppData/Roaming". The home folder is HOME, else USERPROFILE, else home_fallback. A variable
// counts when it is set, even empty. Never fails.
std::filesystem::path roaming_folder(const std::filesystem::path& home_fallback);

}  // namespace kelu::base
