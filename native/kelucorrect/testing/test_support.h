#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kelucorrect/records.h"
#include "testing/temp_dir.h"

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

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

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
// The processes of that process group that still run (zombies are not counted).
std::vector<pid_t> running_in_group(pid_t group);

}  // namespace kelu::kelucorrect::testing
