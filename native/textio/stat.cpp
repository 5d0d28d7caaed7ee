/*
 * Builds a FileStat from a path or an open descriptor through one shared conversion, so both give
 * equal records for an unchanged file.
 */
#include "textio/stat.h"

#include <sys/stat.h>

#include <string>

#include "textio/io_error.h"

namespace kelu::textio {

namespace {

FileStat file_stat(const struct stat& st) {
  FileStat out;
  out.exists = true;
  out.size = static_cast<std::uint64_t>(st.st_size);
  // Milliseconds rounded down; any time before 1970 (a negative second count) is 0.
  if (st.st_mtim.tv_sec >= 0) {
    out.mtime = static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000 +
                static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 1000000;
  }
  return out;
}

}  // namespace

FileStat stat_path(std::string_view path) {
  // c_str() would end at the first NUL, so the system would look up a shorter, different path.
  if (has_nul(path)) return {};
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return {};
  return file_stat(st);
}

FileStat stat_descriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return file_stat(st);
}

}  // namespace kelu::textio
