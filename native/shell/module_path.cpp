#include "shell/module_path.h"

#include <filesystem>
#include <system_error>

namespace kelu::shell {

namespace fs = std::filesystem;

std::string find_module_beside(const std::string& executable_path, const std::string& file_name,
                               const std::string& installed_folder) {
  const fs::path own = fs::path(executable_path).parent_path();
  for (const fs::path& folder : {own, own / ".." / installed_folder}) {
    std::error_code error;
    const fs::path file = folder / file_name;
    if (!fs::is_regular_file(file, error)) continue;
    const fs::path absolute = fs::absolute(file, error);
    if (!error) return absolute.lexically_normal().string();
  }
  return {};
}

std::string find_module(const std::string& file_name, const std::string& installed_folder) {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return find_module_beside(executable.string(), file_name, installed_folder);
}

}  // namespace kelu::shell
