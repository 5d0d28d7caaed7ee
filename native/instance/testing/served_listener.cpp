#include "instance/testing/served_listener.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace kelu::instance::testing {

ServedListener::ServedListener(std::string token, LaunchTaker take, PeerCheck peer_is_ours) {
  base::Expected<Socket> listener = listen_loopback();
  if (!listener.ok()) {
    ADD_FAILURE() << "no loopback listener";
    return;
  }
  port_ = *local_port(*listener);
  base::Expected<ConnectionLoop> loop = ConnectionLoop::open(
      std::move(*listener), std::move(token), std::move(take), std::move(peer_is_ours));
  if (!loop.ok()) {
    ADD_FAILURE() << "no connection loop";
    return;
  }
  thread_ = std::thread([this, loop = std::move(*loop)]() mutable {
    // Short waits, so that dropping the listener is noticed soon.
    while (!stopping_) loop.run_once(std::chrono::milliseconds(20));
  });
}

ServedListener::~ServedListener() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace kelu::instance::testing
