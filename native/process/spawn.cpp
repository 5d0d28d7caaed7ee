#include "process/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>

#include "base/os_error.h"

extern char** environ;

namespace kelu::process {

namespace {

// Moves a descriptor that landed on 0, 1 or 2 (the editor had closed that stream) above them.
bool lift_above_standard(base::UniqueFd& fd) {
  if (fd.get() > 2) return true;
  int lifted = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
  if (lifted < 0) return false;
  fd = base::UniqueFd(lifted);
  return true;
}

// The system reads each text only up to its first NUL, so such a text would run a shorter path
// than the one named or hand the child a shorter argument than the one meant.
bool holds_nul(const SpawnRequest& request) {
  auto has_nul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
  if (has_nul(request.program)) return true;
  for (const auto& argument : request.argv)
    if (has_nul(argument)) return true;
  return false;
}

}  // namespace

std::optional<Pipe> make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  Pipe pipe{base::UniqueFd(ends[0]), base::UniqueFd(ends[1])};
  if (!lift_above_standard(pipe.read) || !lift_above_standard(pipe.write)) return std::nullopt;
  return pipe;
}

base::Expected<pid_t> spawn_child(const SpawnRequest& request) {
  if (holds_nul(request)) return base::failure(base::os_error_text(EINVAL));
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (int rc = ::posix_spawn_file_actions_init(&actions); rc != 0)
    return base::failure(base::os_error_text(rc));
  if (int rc = ::posix_spawnattr_init(&attributes); rc != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return base::failure(base::os_error_text(rc));
  }

  int rc = 0;
  for (int stream = 0; stream < 3 && rc == 0; ++stream) {
    const ChildStream& source = request.streams[stream];
    if (source.fd >= 0) {
      rc = ::posix_spawn_file_actions_adddup2(&actions, source.fd, stream);
    } else if (source.path) {
      rc = ::posix_spawn_file_actions_addopen(&actions, stream, source.path, source.path_flags, 0);
    }
  }
  if (rc == 0) rc = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  sigset_t empty, pipe_signal;
  sigemptyset(&empty);
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP;
  if (rc == 0) rc = ::posix_spawnattr_setflags(&attributes, flags);
  if (rc == 0) rc = ::posix_spawnattr_setsigmask(&attributes, &empty);
  if (rc == 0) rc = ::posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  if (rc == 0) rc = ::posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<char*> argv;
  argv.reserve(request.argv.size() + 1);
  for (const auto& argument : request.argv) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  if (rc == 0)
    rc = ::posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return base::failure(base::os_error_text(rc));
  return pid;
}

}  // namespace kelu::process
