/*
 * Builds a temporary file's name, shortening only the target's part to fit the folder's limit.
 */
#include "textio/temporary_name.h"

#include <unistd.h>
#include <climits>

#include "encoding/encoding.h"

namespace kelu::textio {

namespace {

bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string temporary_file_name(std::string_view name, pid_t pid, int n, std::size_t name_max) {
  const std::string suffix = ".kelutext-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
  std::string spelled = encoding::to_valid_utf8(name);
  const std::size_t fixed = 1 + suffix.size();
  if (fixed + spelled.size() > name_max) {
    // The cut moves back while the first dropped byte is a continuation. Eleven "é" (22 bytes), an
    // 18-byte suffix and a limit of 40: 40 - 19 = 21, then 20.
    std::size_t keep = name_max > fixed ? name_max - fixed : 0;
    while (keep > 0 && is_continuation(spelled[keep])) --keep;
    spelled.resize(keep);
  }
  return "." + spelled + suffix;
}

std::size_t folder_name_max(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{NAME_MAX};
}

}  // namespace kelu::textio
