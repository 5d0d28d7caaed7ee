#pragma once

// Real files in a private temporary folder for the text layer's tests.

#include <string>
#include <string_view>

namespace kelu::textio::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);
bool exists(const std::string& path);
// Names in a folder (without "." and ".."), sorted.
std::string list_folder(const std::string& path);

}  // namespace kelu::textio::testing
