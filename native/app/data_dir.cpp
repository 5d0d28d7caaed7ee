#include "app/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace kelu::app {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME")) return home;
  if (const char* profile = std::getenv("USERPROFILE")) return profile;
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : temporary;
}

}  // namespace

std::filesystem::path roaming_data_dir(std::string_view name) {
  std::filesystem::path base;
  if (const char* appdata = std::getenv("APPDATA"))
    base = appdata;
  else
    base = home_folder() / "AppData" / "Roaming";
  return base / name;
}

}  // namespace kelu::app
