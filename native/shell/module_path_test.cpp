#include "shell/module_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace kelu::shell {
namespace {

namespace fs = std::filesystem;

TEST(ModulePath, BesideTheExecutableFirstThenInTheInstalledFolder) {
  test_support::TempDir dir;
  const std::string executable = dir.file("bin/kelutext");
  const std::string beside = dir.file("bin/libmodule.so");
  const std::string installed = dir.file("lib/kelutext/libmodule.so");
  test_support::write_file(executable, "");
  EXPECT_EQ(find_module_beside(executable, "libmodule.so", "lib/kelutext"), "") << "nowhere";

  test_support::write_file(installed, "");
  EXPECT_EQ(find_module_beside(executable, "libmodule.so", "lib/kelutext"),
            fs::path(installed).lexically_normal().string());

  test_support::write_file(beside, "");
  EXPECT_EQ(find_module_beside(executable, "libmodule.so", "lib/kelutext"), beside);
  EXPECT_EQ(find_module_beside(executable, "other.so", "lib/kelutext"), "");

  fs::remove(beside);
  fs::create_directory(beside);
  EXPECT_EQ(find_module_beside(executable, "libmodule.so", "lib/kelutext"),
            fs::path(installed).lexically_normal().string())
      << "a folder of that name is not the module";
}

}  // namespace
}  // namespace kelu::shell
