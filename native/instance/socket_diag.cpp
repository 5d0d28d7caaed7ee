#include "instance/socket_diag.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

#include "base/unique_fd.h"

namespace kelu::instance {
namespace {

constexpr std::uint32_t request_sequence = 1;

// The kernel answers at once; the wait only keeps a broken answer from hanging the caller.
base::UniqueFd open_diag_socket() {
  base::UniqueFd fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!fd) return fd;
  timeval wait{1, 0};
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) return {};
  return fd;
}

inet_diag_req_v2 tcp_request(std::uint8_t family, std::uint32_t states) {
  inet_diag_req_v2 request{};
  request.sdiag_family = family;
  request.sdiag_protocol = IPPROTO_TCP;
  request.idiag_states = states;
  request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  return request;
}

bool send_request(int fd, const inet_diag_req_v2& body, bool dump) {
  struct {
    nlmsghdr header;
    inet_diag_req_v2 body;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = static_cast<std::uint16_t>(NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0));
  request.header.nlmsg_seq = request_sequence;
  request.body = body;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  for (;;) {
    ssize_t sent = ::sendto(fd, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
                            sizeof kernel);
    if (sent < 0 && errno == EINTR) continue;
    return sent == static_cast<ssize_t>(sizeof request);
  }
}

TcpSocketRecord record_of(const inet_diag_msg& message) {
  TcpSocketRecord record;
  record.family = message.idiag_family;
  record.state = message.idiag_state;
  std::memcpy(record.local_address.data(), message.id.idiag_src, sizeof message.id.idiag_src);
  std::memcpy(record.remote_address.data(), message.id.idiag_dst, sizeof message.id.idiag_dst);
  record.local_port = ntohs(message.id.idiag_sport);
  record.remote_port = ntohs(message.id.idiag_dport);
  record.uid = message.idiag_uid;
  record.inode = message.idiag_inode;
  return record;
}

// Reads the kernel's answers to the one request sent, appending each socket to *records: a
// dump ends with its end message, an exact request with its one socket. False on any error,
// including the kernel's "no such socket".
bool read_answers(int fd, bool dump, std::vector<TcpSocketRecord>* records) {
  // Large enough for the biggest part the kernel sends of a dump.
  std::vector<std::uint32_t> storage(64 * 1024 / sizeof(std::uint32_t));
  char* buffer = reinterpret_cast<char*>(storage.data());
  const std::size_t capacity = storage.size() * sizeof(std::uint32_t);
  for (;;) {
    sockaddr_nl sender{};
    socklen_t sender_length = sizeof sender;
    ssize_t got = ::recvfrom(fd, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender),
                             &sender_length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || static_cast<std::size_t>(got) > capacity || sender.nl_pid != 0) return false;
    const std::size_t length = static_cast<std::size_t>(got);
    for (std::size_t at = 0; at + sizeof(nlmsghdr) <= length;) {
      nlmsghdr header;
      std::memcpy(&header, buffer + at, sizeof header);
      if (header.nlmsg_len < sizeof header || header.nlmsg_len > length - at) return false;
      if (header.nlmsg_seq == request_sequence) {
        if (header.nlmsg_type == NLMSG_DONE) return true;
        if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY ||
            header.nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
          return false;  // NLMSG_ERROR among others
        inet_diag_msg message;
        std::memcpy(&message, buffer + at + NLMSG_HDRLEN, sizeof message);
        records->push_back(record_of(message));
        if (!dump) return true;
      }
      at += NLMSG_ALIGN(header.nlmsg_len);
    }
  }
}

std::optional<std::vector<TcpSocketRecord>> ask(const inet_diag_req_v2& request, bool dump) {
  base::UniqueFd fd = open_diag_socket();
  std::vector<TcpSocketRecord> records;
  if (!fd || !send_request(fd.get(), request, dump) || !read_answers(fd.get(), dump, &records))
    return std::nullopt;
  return records;
}

}  // namespace

std::optional<TcpSocketRecord> find_tcp_socket(const sockaddr_in& local,
                                               const sockaddr_in& remote) {
  inet_diag_req_v2 request = tcp_request(AF_INET, ~0u);
  request.id.idiag_sport = local.sin_port;
  request.id.idiag_dport = remote.sin_port;
  request.id.idiag_src[0] = local.sin_addr.s_addr;
  request.id.idiag_dst[0] = remote.sin_addr.s_addr;
  std::optional<std::vector<TcpSocketRecord>> found = ask(request, false);
  if (!found || found->size() != 1) return std::nullopt;
  return found->front();
}

std::optional<std::vector<TcpSocketRecord>> listening_tcp_sockets() {
  std::vector<TcpSocketRecord> all;
  for (std::uint8_t family : {AF_INET, AF_INET6}) {
    std::optional<std::vector<TcpSocketRecord>> found =
        ask(tcp_request(family, 1u << TCP_LISTEN), true);
    if (!found) return std::nullopt;
    all.insert(all.end(), found->begin(), found->end());
  }
  return all;
}

}  // namespace kelu::instance
