#include "instance/testing/raw_client.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>

namespace kelu::instance::testing {

Socket connect_and_send(std::uint16_t port, std::string_view bytes) {
  base::Expected<Socket> socket = connect_loopback(port, std::chrono::seconds(5));
  EXPECT_TRUE(socket.ok());
  if (!socket.ok()) return Socket();
  EXPECT_TRUE(send_all(*socket, bytes));
  return std::move(*socket);
}

std::string read_until_closed(const Socket& socket) {
  std::string received;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{socket.fd(), POLLIN, 0};
    if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
      return received + "<still open>";
    char chunk[256];
    ssize_t got = ::recv(socket.fd(), chunk, sizeof chunk, 0);
    if (got <= 0) return received;
    received.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace kelu::instance::testing
