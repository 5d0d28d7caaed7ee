#pragma once

// Files that are not regular files, for the tests of everything that reads or writes files.

#include <sys/types.h>

#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace kelu::test_support {

// Made in a test's folder: a FIFO whose reader is held open (so a write-only open of it
// succeeds, as it would with a program listening), a Unix socket, a symbolic link to the FIFO,
// and, where the process may make one (root), a character device like /dev/null. Each keeps
// its kind for the life of the object.
class SpecialFiles {
 public:
  explicit SpecialFiles(const TempDir& dir);
  ~SpecialFiles();
  SpecialFiles(const SpecialFiles&) = delete;
  SpecialFiles& operator=(const SpecialFiles&) = delete;

  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
  int fifo_reader_ = -1;
};

// The kind bits (S_IFMT) of what stands at path, links not followed; 0 when nothing does.
mode_t kind_at(const std::string& path);

}  // namespace kelu::test_support
