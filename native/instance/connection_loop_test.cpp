#include "instance/connection_loop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "instance/hand_over.h"
#include "instance/instance_file.h"
#include "instance/testing/raw_client.h"
#include "instance/testing/served_listener.h"
#include "testing/temp_dir.h"

namespace kelu::instance {
namespace {

using testing::connect_and_send;
using testing::ServedListener;

const std::string token(64, 'c');
const std::string request = token + "\n" + R"({"files":["/a"]})" + "\n";

// Records the launches taken, from the loop's thread.
struct Taken {
  LaunchTaker taker() {
    return [this](Launch launch) {
      std::lock_guard lock(mutex);
      launches.push_back(std::move(launch));
      return true;
    };
  }
  std::vector<Launch> all() {
    std::lock_guard lock(mutex);
    return launches;
  }
  std::mutex mutex;
  std::vector<Launch> launches;
};

TEST(ConnectionLoop, AnotherUsersConnectionIsClosedBeforeItsLinesAreRead) {
  Taken taken;
  std::atomic<int> asked = 0;
  // Says "another user" once the whole request is waiting unread on the connection.
  ServedListener listener(token, taken.taker(), [&](const Socket& connection) {
    ++asked;
    pollfd waiting{connection.fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 5000), 1);
    return false;
  });
  Socket client = connect_and_send(listener.port(), request);
  // Closing a socket with bytes it never read resets the connection.
  char byte;
  pollfd waiting{client.fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
  EXPECT_EQ(::recv(client.fd(), &byte, 1, 0), -1);
  EXPECT_EQ(errno, ECONNRESET);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(taken.all().empty());
}

TEST(ConnectionLoop, SilentConnectionsDoNotHoldALaunchBack) {
  test_support::TempDir folder;
  Taken taken;
  ServedListener listener(token, taken.taker());
  std::vector<Socket> silent;
  for (int i = 0; i < 200; ++i) silent.push_back(connect_and_send(listener.port(), ""));
  ASSERT_TRUE(write_instance_file(folder.path(), {listener.port(), token}).ok());

  // Answered long before the silent ones reach their deadline, which a wait for them would
  // pass: the client gives up after 3 s without an answer.
  EXPECT_TRUE(hand_over(folder.path(), {{"/b"}, false}));
  EXPECT_EQ(taken.all(), (std::vector<Launch>{{{"/b"}, false}}));
}

}  // namespace
}  // namespace kelu::instance
