#include "app/data_dir.h"

#include <system_error>

#include "base/roaming_folder.h"

namespace kelu::app {
namespace {

std::filesystem::path temporary_folder() {
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : temporary;
}

}  // namespace

std::filesystem::path roaming_data_dir(std::string_view name) {
  return base::roaming_folder(temporary_folder()) / name;
}

}  // namespace kelu::app
