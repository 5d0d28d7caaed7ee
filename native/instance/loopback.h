#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "base/unique_fd.h"

namespace kelu::instance {

// A TCP socket on the loopback address, closed when dropped.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}

  int fd() const { return fd_.get(); }
  bool valid() const { return static_cast<bool>(fd_); }

 private:
  base::UniqueFd fd_;
};

// Listens on 127.0.0.1 at a port the system chooses; on failure the system's text.
base::Expected<Socket> listen_loopback();

// The port a listening socket was given; on failure the system's text.
base::Expected<std::uint16_t> local_port(const Socket& socket);

// The next connection of a listening socket; an invalid socket when accepting failed.
Socket accept_connection(const Socket& listener);

// Makes accepting or reading return at once instead of waiting; false when the system refuses.
bool set_nonblocking(const Socket& socket);

// Connects to 127.0.0.1:port, giving up after limit; on failure the system's text (a time-out's
// is ETIMEDOUT's).
base::Expected<Socket> connect_loopback(std::uint16_t port, std::chrono::milliseconds limit);

// Writes every byte, blocking as long as the peer lets it; never raises SIGPIPE.
bool send_all(const Socket& socket, std::string_view bytes);

}  // namespace kelu::instance
