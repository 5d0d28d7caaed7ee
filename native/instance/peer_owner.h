#pragma once

#include <functional>

#include "instance/loopback.h"

namespace kelu::instance {

// Whether the far end of a loopback connection belongs to the user running this program. Any
// local user can reach a loopback port, so each end asks before it reads or writes anything;
// any doubt (the kernel cannot be asked, the socket is gone) counts as another user.
using PeerCheck = std::function<bool(const Socket& connection)>;

// For a connection the listener accepted: the socket that connected to it is ours.
bool connecting_peer_is_ours(const Socket& connection);

// For a connection we made: every socket listening at the port we reached is ours (whichever
// of them took the connection), and there is one.
bool listening_peer_is_ours(const Socket& connection);

}  // namespace kelu::instance
