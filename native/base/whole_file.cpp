#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/descriptor_read.h"
#include "base/unique_fd.h"

namespace kelu::base {

std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::size_t max_size) {
  // Non-blocking, so that opening a FIFO without a writer returns at once; it is then refused.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > max_size)
    return std::nullopt;
  std::string content;
  // The file may be rewritten while it is read: it is read to its end, and one that grows past
  // the limit meanwhile is refused as well.
  if (read_up_to(fd.get(), static_cast<std::size_t>(info.st_size), max_size, content) != 0 ||
      content.size() > max_size)
    return std::nullopt;
  return content;
}

}  // namespace kelu::base
