#include "process/process.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "process/spawn.h"

namespace kelu::process {

base::Status spawn_detached(const std::string& program, const std::vector<std::string>& args) {
  SpawnRequest request;
  request.program = program;
  request.argv.reserve(args.size() + 1);
  request.argv.push_back(program);
  request.argv.insert(request.argv.end(), args.begin(), args.end());
  request.streams[0] = {-1, "/dev/null", O_RDONLY};
  base::Expected<pid_t> child = spawn_child(request);
  if (!child.ok()) return {std::move(child).error()};
  try {
    std::thread([pid = *child] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread for the reaper: the child runs on and is reaped when the editor ends.
  }
  return {};
}

}  // namespace kelu::process
