// Another local account against the hand-over: it may hold connections open to the listener and
// may listen at the port of an instance that has ended. Run as root, the test makes the account
// and removes it after.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "instance/hand_over.h"
#include "instance/instance_file.h"
#include "instance/testing/served_listener.h"
#include "process/spawn.h"
#include "testing/temp_dir.h"

namespace kelu::instance {
namespace {

int run_quietly(const std::vector<std::string>& argv) {
  process::SpawnRequest request{argv.front(), argv, {}};
  for (int stream : {1, 2}) request.streams[stream] = {-1, "/dev/null", O_WRONLY};
  base::Expected<pid_t> child = process::spawn_child(request);
  int status = 0;
  if (!child.ok() || ::waitpid(*child, &status, 0) != *child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sends or awaits one byte on a pipe between the test and the other user's process.
void signal_pipe(int fd) {
  (void)!::write(fd, "x", 1);
}
bool await_pipe(int fd, int milliseconds) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, milliseconds) == 1;
}

class OtherUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a second account can only be made by root";
    if (run_quietly({"/usr/sbin/useradd", "-M", "-N", "-r", "-s", "/usr/sbin/nologin", name_}) != 0)
      GTEST_SKIP() << "useradd could not make the account " << name_;
    made_ = true;
    passwd* entry = ::getpwnam(name_.c_str());
    ASSERT_NE(entry, nullptr);
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
  }

  void TearDown() override {
    if (made_) {
      EXPECT_EQ(run_quietly({"/usr/sbin/userdel", name_}), 0) << name_;
    }
  }

  // Runs job in a child process that has become the other user; its exit status is job's
  // answer (0 when all went as it expected).
  pid_t start_as_other(const std::function<int()>& job) {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0) ::_exit(90);
      ::_exit(job());
    }
    return pid;
  }

  static int exit_status(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string name_ = "kelutest" + std::to_string(::getpid());
  bool made_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  test_support::TempDir folder_;
  const std::string token_ = std::string(64, 'f');
};

TEST_F(OtherUser, CannotHoldTheListenerBackNorReachIt) {
  std::mutex mutex;
  std::vector<Launch> taken;
  testing::ServedListener listener(token_, [&](Launch launch) {
    std::lock_guard lock(mutex);
    taken.push_back(std::move(launch));
    return true;
  });
  ASSERT_TRUE(write_instance_file(folder_.path(), {listener.port(), token_}).ok());
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  const std::string request = token_ + "\n" + R"({"files":["/autre"]})" + "\n";

  // 64 silent connections and one that even knows the token: each must be closed unanswered.
  pid_t other = start_as_other([&] {
    std::vector<Socket> held;
    for (int i = 0; i <= 64; ++i) {
      std::optional<Socket> connection = connect_loopback(listener.port(), std::chrono::seconds(5));
      if (!connection) return 3;
      held.push_back(std::move(*connection));
    }
    if (!send_all(held.back(), request)) return 4;
    signal_pipe(ready[1]);
    for (const Socket& connection : held) {
      if (!await_pipe(connection.fd(), 10000)) return 2;  // still open
      char byte;
      if (::recv(connection.fd(), &byte, 1, 0) > 0) return 1;  // answered
    }
    return 0;
  });
  ASSERT_TRUE(await_pipe(ready[0], 20000));
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(hand_over(folder_.path(), {{"/mien"}, false})) << "launch " << i;
  EXPECT_EQ(exit_status(other), 0);
  ::close(ready[0]);
  ::close(ready[1]);
  std::lock_guard lock(mutex);
  EXPECT_EQ(taken, std::vector<Launch>(10, Launch{{"/mien"}, false}));
}

TEST_F(OtherUser, ListeningAtAnEndedInstancesPortGetsNothing) {
  int port_pipe[2], done[2];
  ASSERT_EQ(::pipe2(port_pipe, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
  // Answers "ok" to every connection at once and counts the bytes it is sent, until told.
  pid_t other = start_as_other([&] {
    ::close(done[1]);
    base::Expected<Socket> listener = listen_loopback();
    if (!listener.ok()) return 3;
    std::uint16_t port = *local_port(*listener);
    if (::write(port_pipe[1], &port, sizeof port) != sizeof port) return 4;
    std::uint32_t received = 0;
    for (;;) {
      pollfd waiting[2] = {{listener->fd(), POLLIN, 0}, {done[0], POLLIN, 0}};
      if (::poll(waiting, 2, 20000) <= 0 || waiting[1].revents) break;
      Socket connection = accept_connection(*listener);
      send_all(connection, "ok\n");
      char chunk[4096];
      while (await_pipe(connection.fd(), 2000)) {
        ssize_t got = ::recv(connection.fd(), chunk, sizeof chunk, 0);
        if (got <= 0) break;
        received += static_cast<std::uint32_t>(got);
      }
    }
    return received == 0 ? 0 : 1;
  });
  ::close(done[0]);
  std::uint16_t port = 0;
  ASSERT_TRUE(await_pipe(port_pipe[0], 20000));
  ASSERT_EQ(::read(port_pipe[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  // The ended instance's file still names the port.
  ASSERT_TRUE(write_instance_file(folder_.path(), {port, token_}).ok());

  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(hand_over(folder_.path(), {{"/confidentiel-salaires.txt"}, false}));
  ::close(done[1]);
  EXPECT_EQ(exit_status(other), 0) << "the other user received the token or the paths";
  ::close(port_pipe[0]);
  ::close(port_pipe[1]);
}

}  // namespace
}  // namespace kelu::instance
