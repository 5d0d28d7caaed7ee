#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "base/expected.h"
#include "base/unique_fd.h"

// Starting a child program with its standard streams chosen by the caller (pipes of ours, a
// path it opens, or ours inherited).
namespace kelu::process {

struct Pipe {
  base::UniqueFd read;
  base::UniqueFd write;
};

// A close-on-exec pipe whose two ends lie above the standard descriptors, so that handing them
// to a child as its streams 0 to 2 never overwrites one with another. Nothing when the system
// refuses (no descriptor left).
std::optional<Pipe> make_pipe();

// What a child's standard stream becomes: a descriptor of ours or a path the child opens.
// Neither set: the child inherits the editor's own stream.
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

// Starts the program with the editor's environment and working folder, as the leader of a
// process group of its own, so that a time-out can end it together with what it started.
// Every descriptor but the three streams is closed in the child, its signal mask is empty and
// SIGPIPE, which the editor ignores, is back to its default. A program or argument holding a
// NUL character is refused ("Invalid argument (os error 22)") before anything starts. The
// child's process id, or the system's error text of the refusal.
base::Expected<pid_t> spawn_child(const SpawnRequest& request);

}  // namespace kelu::process
