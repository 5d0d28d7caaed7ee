#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "instance/connection_loop.h"

namespace kelu::instance::testing {

// A listener on 127.0.0.1 whose connections a loop serves on a thread of its own, until
// dropped.
class ServedListener {
 public:
  ServedListener(std::string token, LaunchTaker take,
                 PeerCheck peer_is_ours = connecting_peer_is_ours);
  ~ServedListener();
  ServedListener(const ServedListener&) = delete;
  ServedListener& operator=(const ServedListener&) = delete;

  std::uint16_t port() const { return port_; }

 private:
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace kelu::instance::testing
