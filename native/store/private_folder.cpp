#include "store/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace kelu::store {

std::optional<std::string> create_private_folder(const std::filesystem::path& folder) {
  if (folder.empty()) return std::nullopt;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return std::nullopt;
    return std::system_category().message(EEXIST);
  }
  std::filesystem::path parent = folder.parent_path();
  if (parent != folder)
    if (auto failed = create_private_folder(parent)) return failed;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return std::system_category().message(errno);
  return std::nullopt;
}

}  // namespace kelu::store
