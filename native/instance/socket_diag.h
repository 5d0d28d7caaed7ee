#pragma once

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelu::instance {

// A TCP socket as the kernel's socket diagnostics describe it.
struct TcpSocketRecord {
  std::uint8_t family = 0;  // AF_INET or AF_INET6
  std::uint8_t state = 0;   // TCP_ESTABLISHED, TCP_LISTEN, ...
  // Addresses as the kernel gives them, in network order; IPv4 uses the first word.
  std::array<std::uint32_t, 4> local_address{};
  std::array<std::uint32_t, 4> remote_address{};
  std::uint16_t local_port = 0;  // host order
  std::uint16_t remote_port = 0;
  std::uint32_t uid = 0;    // the user that created the socket
  std::uint32_t inode = 0;  // 0 when no open file holds the socket any more
};

// The IPv4 TCP socket whose own end is `local` and whose far end is `remote`. Nothing when there
// is none or the kernel cannot be asked.
std::optional<TcpSocketRecord> find_tcp_socket(const sockaddr_in& local, const sockaddr_in& remote);

// Every listening TCP socket, IPv4 and IPv6. Nothing when the kernel cannot be asked.
std::optional<std::vector<TcpSocketRecord>> listening_tcp_sockets();

}  // namespace kelu::instance
