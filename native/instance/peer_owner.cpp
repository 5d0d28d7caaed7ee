#include "instance/peer_owner.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "instance/socket_diag.h"

namespace kelu::instance {
namespace {

std::optional<sockaddr_in> address_of(const Socket& socket, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if ((peer ? ::getpeername(socket.fd(), raw, &length)
            : ::getsockname(socket.fd(), raw, &length)) != 0 ||
      length != sizeof address || address.sin_family != AF_INET)
    return std::nullopt;
  return address;
}

// A socket that no open file holds any more is reported without its creator.
bool created_by_us(const TcpSocketRecord& record) {
  return record.inode != 0 && record.uid == ::geteuid();
}

bool names(const TcpSocketRecord& record, const sockaddr_in& local, const sockaddr_in& remote) {
  return record.family == AF_INET && record.local_address[0] == local.sin_addr.s_addr &&
         record.local_port == ntohs(local.sin_port) &&
         record.remote_address[0] == remote.sin_addr.s_addr &&
         record.remote_port == ntohs(remote.sin_port);
}

}  // namespace

bool connecting_peer_is_ours(const Socket& connection) {
  std::optional<sockaddr_in> ours = address_of(connection, false);
  std::optional<sockaddr_in> theirs = address_of(connection, true);
  if (!ours || !theirs) return false;
  // Their socket is the one whose own end is their address and whose far end is ours.
  std::optional<TcpSocketRecord> record = find_tcp_socket(*theirs, *ours);
  return record && names(*record, *theirs, *ours) && created_by_us(*record);
}

bool listening_peer_is_ours(const Socket& connection) {
  std::optional<sockaddr_in> reached = address_of(connection, true);
  if (!reached) return false;
  std::optional<std::vector<TcpSocketRecord>> listening = listening_tcp_sockets();
  if (!listening) return false;
  // Checking the accepted end instead would not do: until the instance accepts it, some
  // kernels report it without its creator. The listener that took the connection is among
  // these, whatever its address or family.
  bool found = false;
  for (const TcpSocketRecord& record : *listening) {
    if (record.local_port != ntohs(reached->sin_port)) continue;
    if (!created_by_us(record)) return false;
    found = true;
  }
  return found;
}

}  // namespace kelu::instance
