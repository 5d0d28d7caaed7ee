/*
 * Looks up the environment variables in turn and only builds a path, without checking that the
 * folder exists.
 */
#include "base/roaming_folder.h"

#include <cstdlib>

namespace kelu::base {

std::filesystem::path roaming_folder(const std::filesystem::path& home_fallback) {
  if (const char* appdata = std::getenv("APPDATA")) return appdata;
  std::filesystem::path home = home_fallback;
  if (const char* variable = std::getenv("HOME"))
    home = variable;
  else if (const char* profile = std::getenv("USERPROFILE"))
    home = profile;
  return home / "AppData" / "Roaming";
}

}  // namespace kelu::base
