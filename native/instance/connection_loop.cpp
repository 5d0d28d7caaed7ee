/*
 * Serves many connections from one thread: an epoll set reports the listener and the open
 * connections, and each call of run_once handles one round of events. An accepted peer must pass
 * the check, then send the token as its first line and a launch as its second. Input is buffered
 * per connection, so lines may arrive in any number of pieces. Each connection carries at most one
 * launch and has a deadline, which also bounds how long the loop sleeps.
 */
#include "instance/connection_loop.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "base/white_space.h"
#include "instance/token.h"

namespace kelu::instance {
namespace {

// Marks events of the listener, so next_id_ must never hand this value to a connection.
constexpr std::uint64_t listener_id = 0;

// Without EPOLLET the set is level-triggered: input or waiting peers left over from one round are
// reported again in the next. The bounded reads and accepts below rely on this.
bool watch(int events, int fd, std::uint64_t id) {
  epoll_event interest{};
  interest.events = EPOLLIN;
  interest.data.u64 = id;
  return ::epoll_ctl(events, EPOLL_CTL_ADD, fd, &interest) == 0;
}

}  // namespace

ConnectionLoop::ConnectionLoop(base::UniqueFd events, Socket listener, std::string token,
                               LaunchTaker take, PeerCheck peer_is_ours)
    : events_(std::move(events)),
      listener_(std::move(listener)),
      token_(std::move(token)),
      take_(std::move(take)),
      peer_is_ours_(std::move(peer_is_ours)) {}

base::Expected<ConnectionLoop> ConnectionLoop::open(Socket listener, std::string token,
                                                    LaunchTaker take, PeerCheck peer_is_ours) {
  base::UniqueFd events(::epoll_create1(EPOLL_CLOEXEC));
  // The listener must not block, because accept_waiting keeps accepting until nobody is waiting.
  if (!events || !set_nonblocking(listener) || !watch(events.get(), listener.fd(), listener_id))
    return base::failure(std::system_category().message(errno));
  return ConnectionLoop(std::move(events), std::move(listener), std::move(token), std::move(take),
                        std::move(peer_is_ours));
}

void ConnectionLoop::run_once(std::optional<std::chrono::milliseconds> longest_wait) {
  drop_expired();
  int wait = -1;  // until something comes
  if (!connections_.empty()) {
    // Rounded up, since 0.4 ms cut to 0 would make epoll_wait return at once, over and over, until
    // the deadline. The deadline may also pass just before this line, and a negative wait would
    // mean no limit, hence the floor of 0.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(connections_.begin()->second.deadline -
                                                             Clock::now());
    wait = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  }
  // A negative wait is unlimited, so the caller's limit always replaces it; otherwise the shorter
  // wins, as 200 does over 800.
  if (longest_wait && (wait < 0 || wait > longest_wait->count()))
    wait = static_cast<int>(longest_wait->count());
  epoll_event ready[64];
  // On failure, such as a signal, count is -1 and the loop below does nothing.
  int count = ::epoll_wait(events_.get(), ready, 64, wait);
  for (int i = 0; i < count; ++i) {
    if (ready[i].data.u64 == listener_id)
      accept_waiting();
    else
      read_from(ready[i].data.u64);
  }
  drop_expired();
}

void ConnectionLoop::accept_waiting() {
  // A batch at a time, so the connections already open are read between batches.
  for (int accepted = 0; accepted < 64; ++accepted) {
    Socket connection(::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection.valid()) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Pause on a lasting failure (no descriptor left) so the thread does not spin.
      if (errno != EAGAIN && errno != EWOULDBLOCK)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    if (!peer_is_ours_(connection)) continue;  // closed unread
    std::uint64_t id = next_id_++;
    if (!watch(events_.get(), connection.fd(), id)) continue;
    connections_.emplace(id, Connection{std::move(connection), LineBuffer(line_limit),
                                        Clock::now() + connection_time_limit});
  }
}

void ConnectionLoop::read_from(std::uint64_t id) {
  auto found = connections_.find(id);
  // Ids count upward, unlike descriptor numbers, which the system reuses, so a stale id finds
  // nothing rather than a newer connection.
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  char chunk[4096];
  ssize_t got = ::recv(connection.socket.fd(), chunk, sizeof chunk, 0);
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (got < 0) {
    connections_.erase(found);
    return;
  }
  // Zero bytes means the peer has finished sending; take_lines still runs on what is buffered.
  if (got == 0)
    connection.lines.end();
  else
    connection.lines.append(std::string_view(chunk, static_cast<std::size_t>(got)));
  if (!take_lines(connection)) connections_.erase(found);
}

// Returns true only while more input is needed; false ends the connection, after success as well
// as refusal. The loop lets a token and a launch that came in one chunk be handled in one call.
bool ConnectionLoop::take_lines(Connection& connection) {
  for (;;) {
    std::string line;
    switch (connection.lines.next_line(&line)) {
      case LineBuffer::Next::Wait:
        return true;
      case LineBuffer::Next::Refused:
        return false;
      case LineBuffer::Next::Line:
        break;
    }
    std::string_view text = base::trim_white_space(line);
    if (!connection.token_taken) {
      if (!same_token(text, token_)) return false;
      connection.token_taken = true;
      continue;
    }
    std::optional<Launch> launch = read_launch(text);
    // The peer hears "ok" only if the launch could be read and was taken; otherwise the connection
    // closes without an answer.
    if (launch && take_(std::move(*launch))) send_all(connection.socket, "ok\n");
    return false;
  }
}

void ConnectionLoop::drop_expired() {
  auto now = Clock::now();
  // Stops at the first connection still in time, so it needs the earliest deadline in front, as
  // does the wait in run_once.
  while (!connections_.empty() && connections_.begin()->second.deadline <= now)
    connections_.erase(connections_.begin());
}

}  // namespace kelu::instance
