#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "kelucorrect/records.h"
#include "runtime/runtime.h"

// Real folders, files and child processes for the checker bridge's tests.
namespace kelu::kelucorrect::testing {

// Where a remark lies: what most tests of placement compare.
struct Span {
  std::uint64_t from;
  std::uint64_t to;
  bool operator==(const Span&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Span& span) {
    return out << '[' << span.from << ',' << span.to << ')';
  }
};
std::vector<Span> spans(const std::vector<CheckerRemark>& remarks);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// Puts the fake checker at dir/name (a link to the built program) with the scenario it will
// play, and returns that path. `international` says whether it must receive "--international".
std::string install_fake_checker(const TempDir& dir, const std::string& name,
                                 const std::string& scenario, const std::string& payload = "",
                                 bool international = false);

// Points APPDATA at a temporary folder for the life of the object; write() puts a checker
// configuration where checker_config_path() looks.
class CheckerConfig {
 public:
  CheckerConfig();
  ~CheckerConfig();
  const TempDir& dir() const { return dir_; }
  std::string path() const;
  void write(const std::string& content) const;
  // {"kelucorrect_version":"2.1","cli":cli,"products":{"kelutext":{"enabled":true}}}
  void enable(const std::string& cli) const;

 private:
  TempDir dir_;
  std::string saved_;
  bool had_ = false;
};

// The processes whose parent is this test program, zombies included.
std::vector<pid_t> child_processes();

// A stand-in for the main thread's event loop: completions wait in a queue until run_one().
class MainLoop {
 public:
  runtime::MainPoster poster();
  // Runs the next completion, waiting for it at most `limit`; false when none came.
  bool run_one(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace kelu::kelucorrect::testing
