#include "instance/peer_owner.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "instance/socket_diag.h"

namespace kelu::instance {
namespace {

sockaddr_in address_of(const Socket& socket, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  EXPECT_EQ(
      peer ? ::getpeername(socket.fd(), raw, &length) : ::getsockname(socket.fd(), raw, &length),
      0);
  return address;
}

// A connection of our own: the listener, the end we connected and the end it accepted.
struct OwnConnection {
  OwnConnection() {
    listener = std::move(*listen_loopback());
    port = *local_port(listener);
    client = std::move(*connect_loopback(port, std::chrono::seconds(5)));
    accepted = accept_connection(listener);
  }
  Socket listener;
  std::uint16_t port = 0;
  Socket client;
  Socket accepted;
};

TEST(SocketTable, NamesOurOwnSocketsWithOurUser) {
  OwnConnection own;
  std::optional<TcpSocketRecord> client =
      find_tcp_socket(address_of(own.client, false), address_of(own.client, true));
  ASSERT_TRUE(client.has_value());
  EXPECT_EQ(client->uid, ::geteuid());
  EXPECT_NE(client->inode, 0u);
  EXPECT_EQ(client->state, TCP_ESTABLISHED);
  EXPECT_EQ(client->remote_port, own.port);
  EXPECT_EQ(client->local_port, ntohs(address_of(own.client, false).sin_port));

  std::optional<std::vector<TcpSocketRecord>> listening = listening_tcp_sockets();
  ASSERT_TRUE(listening.has_value());
  int ours = 0;
  for (const TcpSocketRecord& record : *listening) {
    if (record.local_port != own.port) continue;
    ++ours;
    EXPECT_EQ(record.uid, ::geteuid());
    EXPECT_EQ(record.state, TCP_LISTEN);
  }
  EXPECT_EQ(ours, 1);

  // Ends swapped: no socket has them, so nothing is answered.
  sockaddr_in nowhere = address_of(own.client, false);
  nowhere.sin_port = htons(1);
  EXPECT_FALSE(find_tcp_socket(nowhere, address_of(own.client, true)).has_value());
}

TEST(PeerOwner, BothEndsOfOurOwnConnectionAreOurs) {
  OwnConnection own;
  EXPECT_TRUE(connecting_peer_is_ours(own.accepted));
  EXPECT_TRUE(listening_peer_is_ours(own.client));
}

TEST(PeerOwner, DoubtCountsAsAnotherUser) {
  {
    // A peer that has closed its socket is no longer named with its owner.
    OwnConnection own;
    own.client = Socket();
    EXPECT_FALSE(connecting_peer_is_ours(own.accepted));
  }
  {
    // Nothing listens at the port any more.
    OwnConnection own;
    own.listener = Socket();
    EXPECT_FALSE(listening_peer_is_ours(own.client));
  }
  EXPECT_FALSE(connecting_peer_is_ours(Socket()));
  EXPECT_FALSE(listening_peer_is_ours(Socket()));
}

}  // namespace
}  // namespace kelu::instance
