#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu::instance {

// A TCP socket on the loopback address, closed when dropped.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Listens on 127.0.0.1 at a port the system chooses. On failure, the system's text in *error.
std::optional<Socket> listen_loopback(std::string* error);

// The port a listening socket was given. On failure, the system's text in *error.
std::optional<std::uint16_t> local_port(const Socket& socket, std::string* error);

// The next connection of a listening socket; an invalid socket when accepting failed.
Socket accept_connection(const Socket& listener);

// Makes accepting or reading return at once instead of waiting; false when the system refuses.
bool set_nonblocking(const Socket& socket);

// Connects to 127.0.0.1:port, giving up after limit.
std::optional<Socket> connect_loopback(std::uint16_t port, std::chrono::milliseconds limit);

// Writes every byte, blocking as long as the peer lets it; never raises SIGPIPE.
bool send_all(const Socket& socket, std::string_view bytes);

}  // namespace kelu::instance
