#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Starting the checker's command-line tool with its standard streams on pipes of ours.
namespace kelu::kelucorrect {

// Owns one file descriptor and closes it once.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();
  void reset();

 private:
  int fd_ = -1;
};

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

// A close-on-exec pipe whose two ends lie above the standard descriptors, so that handing them
// to a child as its streams 0 to 2 never overwrites one with another. Nothing when the system
// refuses (no descriptor left).
std::optional<Pipe> make_pipe();

// What a child's standard stream becomes: a descriptor of ours or a path the child opens.
struct ChildStream {
  int fd = -1;
  const char* path = nullptr;
  int path_flags = 0;
};

struct SpawnRequest {
  std::string program;            // run as it stands: no search along PATH
  std::vector<std::string> argv;  // argv[0] included
  ChildStream streams[3];
};

struct Spawned {
  pid_t pid = -1;
  std::string error;  // the system's error text of the refusal when pid is -1
};

// Starts the program with the editor's environment and working folder, as the leader of a
// process group of its own, so that a time-out can end it together with what it started.
// Every descriptor but the three streams is closed in the child, its signal mask is empty and
// SIGPIPE, which the editor ignores, is back to its default.
Spawned spawn_piped(const SpawnRequest& request);

}  // namespace kelu::kelucorrect
