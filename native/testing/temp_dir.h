#pragma once

// Real files in a private temporary folder, for the tests of every module.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelu::test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes a whole file, creating the folders above it; throws when it cannot.
void write_file(const std::string& path, std::string_view bytes);
// The whole content of a file; empty when it cannot be read (a test may wait for a file).
std::string read_file(const std::string& path);

}  // namespace kelu::test_support
