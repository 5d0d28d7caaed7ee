#include "kelucorrect/app_launch.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "kelucorrect/process.h"
#include "kelucorrect/status.h"

namespace kelu::kelucorrect {
namespace {

// The application may run long after the call and even after the editor: a detached thread
// collects its end so that it never lingers as a zombie.
void reap_in_background(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the application runs all the same; only its exit status lingers.
  }
}

}  // namespace

std::optional<std::string> launch_checker_app(const std::string& app_path) {
  SpawnRequest request;
  request.program = app_path;
  request.argv = {app_path};
  request.streams[0].path = "/dev/null";
  request.streams[0].path_flags = O_RDONLY;
  Spawned spawned = spawn_process(request);
  if (spawned.pid < 0) return std::move(spawned.error);
  reap_in_background(spawned.pid);
  return std::nullopt;
}

std::optional<std::string> kelucorrect_open() {
  CheckerStatus status = read_checker_status(checker_config_path());
  if (!status.app_path) return "KeluCorrect n'est pas installé";
  return launch_checker_app(*status.app_path);
}

}  // namespace kelu::kelucorrect
