#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/expected.h"
#include "base/unique_fd.h"
#include "instance/launch.h"
#include "instance/line_reader.h"
#include "instance/loopback.h"
#include "instance/peer_owner.h"

namespace kelu::instance {

// What a connection may take before it is dropped without an answer: its two lines must arrive
// within this time, each no longer than the limit.
inline constexpr std::chrono::milliseconds connection_time_limit{3000};
inline constexpr std::size_t line_limit = 1024 * 1024;

// Takes in a launch that came through the listener, on the listener's thread: true when it was
// taken in, and only then does the client hear "ok".
using LaunchTaker = std::function<bool(Launch)>;

// Serves the connections of a loopback listener side by side on one thread. Each connection
// has until its own deadline to send the token line and the launch line; a silent or slow one
// costs a descriptor and a place in the order of deadlines, never another launch's wait, so
// there is no cap on how many are served at once. A connection from another user is closed as
// it is accepted, before anything is read from it and before it is given a deadline. Launches
// are taken one at a time, in the order their lines complete.
class ConnectionLoop {
 public:
  // The system's text when it refuses the loop its descriptor.
  static base::Expected<ConnectionLoop> open(Socket listener, std::string token, LaunchTaker take,
                                             PeerCheck peer_is_ours);

  // Waits for the listener, a connection or the nearest deadline, at most longest_wait when
  // given, and handles what came.
  void run_once(std::optional<std::chrono::milliseconds> longest_wait = std::nullopt);

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    Socket socket;
    LineBuffer lines;
    Clock::time_point deadline;
    bool token_taken = false;
  };

  ConnectionLoop(base::UniqueFd events, Socket listener, std::string token, LaunchTaker take,
                 PeerCheck peer_is_ours);
  void accept_waiting();
  void read_from(std::uint64_t id);
  // Takes the lines that have come; false once the connection is done with, answered or not.
  bool take_lines(Connection& connection);
  void drop_expired();

  base::UniqueFd events_;
  Socket listener_;
  std::string token_;
  LaunchTaker take_;
  PeerCheck peer_is_ours_;
  // Keyed by a number that grows with each accept: the first is the one whose deadline comes
  // next. Numbers are never reused, so an event for a connection already closed finds none.
  std::map<std::uint64_t, Connection> connections_;
  std::uint64_t next_id_ = 1;  // 0 stands for the listener
};

}  // namespace kelu::instance
