#pragma once

#include <filesystem>
#include <string_view>

namespace kelu::app {

// The program's data folder: APPDATA, else the home folder joined with "AppData/Roaming", then
// name. The home folder is HOME, else USERPROFILE, else the folder for temporary files. A
// variable counts when it is set, even empty. Never fails.
std::filesystem::path roaming_data_dir(std::string_view name);

}  // namespace kelu::app
