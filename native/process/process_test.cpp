#include "process/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kelu::process {
namespace {

namespace fs = std::filesystem;

// Waits until `path` exists, at most a few seconds.
bool appears(const fs::path& path) {
  for (int i = 0; i < 500 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(path);
}

TEST(SpawnDetached, PassesArgumentsWholeWithStdinFromNull) {
  fs::path dir = fs::temp_directory_path() / ("kelu-spawn-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path out = dir / "out";
  // The child writes its arguments, one per line, then what it read from standard input.
  std::string script = "printf '%s\\n' \"$@\" > '" + out.string() + ".part'; cat >> '" +
                       out.string() + ".part'; mv '" + out.string() + ".part' '" + out.string() +
                       "'";
  ASSERT_TRUE(spawn_detached("/bin/sh", {"-c", script, "sh", "--app", "a path with spaces"}).ok());
  ASSERT_TRUE(appears(out));
  std::ifstream in(out);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "--app\na path with spaces\n");
  fs::remove_all(dir);
}

TEST(SpawnDetached, FailedStartGivesTheSystemText) {
  EXPECT_EQ(spawn_detached("/nonexistent/program", {}).error,
            "No such file or directory (os error 2)");
}

TEST(SpawnDetached, RefusesTextsHoldingANul) {
  fs::path dir = fs::temp_directory_path() / ("kelu-spawn-nul-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string marker = (dir / "ran").string();
  using namespace std::string_literals;
  struct Case {
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {"/bin/touch\0.autre"s, {marker}},       // would run /bin/touch
      {"/bin/touch", {marker + "\0.autre"s}},  // would touch the marker
  };
  for (const auto& c : cases)
    EXPECT_EQ(spawn_detached(c.program, c.args).error, "Invalid argument (os error 22)")
        << c.program;
  EXPECT_FALSE(fs::exists(marker));
  fs::remove_all(dir);
}

TEST(SpawnDetached, LeavesNoZombie) {
  ASSERT_TRUE(spawn_detached("/bin/true", {}).ok());
  // The reaper collects the child; then this process has no child left to wait for.
  bool reaped = false;
  for (int i = 0; i < 500 && !reaped; ++i) {
    reaped = waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
}

}  // namespace
}  // namespace kelu::process
