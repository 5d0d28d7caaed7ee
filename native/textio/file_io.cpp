#include "textio/file_io.h"

#include <fcntl.h>

#include "base/descriptor_write.h"

namespace kelu::textio {

int write_all_with_writeback(int fd, std::string_view bytes, std::uint64_t& offset) {
  constexpr std::size_t piece = 1 << 20;
  while (!bytes.empty()) {
    std::string_view part = bytes.substr(0, piece);
    if (int error = base::write_all(fd, part)) return error;
    // Only a hint: a file system without it is flushed by the fsync all the same.
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(part.size()),
                      SYNC_FILE_RANGE_WRITE);
    offset += part.size();
    bytes.remove_prefix(part.size());
  }
  return 0;
}

}  // namespace kelu::textio
