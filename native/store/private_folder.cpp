#include "store/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace kelu::store {

base::Status create_private_folder(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return {};
    return {std::system_category().message(EEXIST)};
  }
  std::filesystem::path parent = folder.parent_path();
  if (parent != folder)
    if (base::Status made = create_private_folder(parent); !made.ok()) return made;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return {std::system_category().message(errno)};
  return {};
}

}  // namespace kelu::store
