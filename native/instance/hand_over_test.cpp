#include "instance/hand_over.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <thread>

#include "instance/connection_loop.h"
#include "instance/instance_file.h"
#include "instance/line_reader.h"
#include "instance/testing/raw_client.h"
#include "testing/temp_dir.h"

namespace kelu::instance {
namespace {

class HandOver : public ::testing::Test {
 protected:
  HandOver() {
    base::Expected<Socket> listening = listen_loopback();
    EXPECT_TRUE(listening.ok());
    listener_ = std::move(*listening);
    port_ = *local_port(listener_);
  }

  void write_endpoint(std::uint16_t port) {
    ASSERT_TRUE(write_instance_file(folder_.path(), {port, token_}).ok());
  }

  // A listener of our own that reads the two lines, answers `answer` and closes.
  bool hand_over_answered(const std::string& answer) {
    write_endpoint(port_);
    std::thread peer([this, answer] {
      Socket connection = accept_connection(listener_);
      LineReader reader(connection.fd(), line_limit);
      auto deadline = LineReader::Clock::now() + std::chrono::seconds(5);
      received_ = reader.read_line(deadline).value_or("<none>");
      received_ += reader.read_line(deadline).value_or("<none>");
      send_all(connection, answer);
    });
    bool acknowledged = hand_over(folder_.path(), launch_);
    peer.join();
    return acknowledged;
  }

  test_support::TempDir folder_;
  Socket listener_;
  std::uint16_t port_ = 0;
  std::string token_ = std::string(64, 'b');
  Launch launch_{{"/a b.txt"}, true};
  std::string received_;
};

TEST_F(HandOver, SendsTheTokenAndTheLaunchAsTwoLines) {
  EXPECT_TRUE(hand_over_answered("ok\n"));
  EXPECT_EQ(received_, token_ + "\n" + R"({"files":["/a b.txt"],"new_window":true})" + "\n");
}

TEST_F(HandOver, OnlyOkWithWhiteSpaceAroundIsAnAcknowledgement) {
  struct Case {
    std::string answer;
    bool acknowledged;
  };
  const Case cases[] = {
      {"ok\n", true},
      {" ok\r\n", true},
      {"ok", true},
      {"ok\nmore\n", true},
      {"OK\n", false},
      {"ok ok\n", false},
      {"nok\n", false},
      {"", false},
      {"\xFF"
       "ok\n",
       false},
      {"o\nk\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hand_over_answered(c.answer), c.acknowledged) << ::testing::PrintToString(c.answer);
}

TEST_F(HandOver, NeverWritesToAListenerOfAnotherUser) {
  write_endpoint(port_);
  EXPECT_FALSE(hand_over(folder_.path(), launch_, [](const Socket&) { return false; }));
  Socket connection = accept_connection(listener_);
  EXPECT_EQ(testing::read_until_closed(connection), "");  // closed with nothing written
}

TEST_F(HandOver, FailsWithoutAUsableEndpoint) {
  EXPECT_FALSE(hand_over(folder_.path(), launch_));  // no instance.json
  std::ofstream(instance_file_path(folder_.path())) << "not json";
  EXPECT_FALSE(hand_over(folder_.path(), launch_));
  std::ofstream(instance_file_path(folder_.path())) << R"({"port":1})";
  EXPECT_FALSE(hand_over(folder_.path(), launch_));
}

TEST_F(HandOver, RefusedPortFailsAtOnce) {
  std::uint16_t closed_port = port_;
  listener_ = Socket();  // nothing listens there any more
  write_endpoint(closed_port);
  EXPECT_FALSE(hand_over(folder_.path(), launch_));
}

TEST_F(HandOver, GivesUpConnectingAfterItsLimit) {
  // A listener whose queue of pending connections is full lets new connections hang.
  Socket full(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(full.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(full.fd(), 0), 0);
  std::uint16_t port = *local_port(full);
  std::vector<Socket> queued;
  for (int i = 0; i < 16; ++i) {
    base::Expected<Socket> connected = connect_loopback(port, std::chrono::milliseconds(200));
    if (!connected.ok()) break;
    queued.push_back(std::move(*connected));
  }
  ASSERT_LT(queued.size(), 16u) << "the connection queue never filled";
  write_endpoint(port);

  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(hand_over(folder_.path(), launch_));
  // Far below the system's own connect time-out, which is minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

}  // namespace
}  // namespace kelu::instance
