// Hand-over benchmark: the wall time of a whole hand-over (read "instance.json", connect, the
// owner check of the listener, token and launch, the listener's check of the client, "ok")
// against a listener of this process, with 200 silent connections of the same user held open
// and with none, taken in turn round after round.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "instance/connection_loop.h"
#include "instance/hand_over.h"
#include "instance/instance_file.h"
#include "instance/loopback.h"
#include "instance/peer_owner.h"
#include "instance/token.h"

namespace {

using namespace kelu::instance;
using Clock = std::chrono::steady_clock;

constexpr int silent_count = 200;
constexpr int rounds = 20;
constexpr int launches_per_round = 10;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// One round: opens `silent` connections that send nothing, then times the launches. The
// connections are closed before the listener's deadline would drop them.
bool time_round(const std::filesystem::path& data_dir, std::uint16_t port, int silent,
                std::vector<double>* times) {
  std::vector<Socket> held;
  for (int i = 0; i < silent; ++i) {
    auto connection = connect_loopback(port, std::chrono::seconds(2));
    if (!connection.ok()) return false;
    held.push_back(std::move(*connection));
  }
  for (int i = 0; i < launches_per_round; ++i) {
    auto started = Clock::now();
    if (!hand_over(data_dir, {{"/tmp/notes.txt"}, false})) return false;
    times->push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
  }
  return true;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/kelutext-hand-over-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::filesystem::path data_dir = pattern;
  kelu::base::Expected<Socket> listener = listen_loopback();
  if (!listener.ok()) return 1;
  const std::uint16_t port = *local_port(*listener);
  const std::string token = *make_token();
  if (!write_instance_file(data_dir, {port, token}).ok()) return 1;
  kelu::base::Expected<ConnectionLoop> loop = ConnectionLoop::open(
      std::move(*listener), token, [](Launch) { return true; }, connecting_peer_is_ours);
  if (!loop.ok()) return 1;
  std::thread([&loop] {
    for (;;) loop->run_once();
  }).detach();

  std::vector<double> quiet, crowded;
  for (int round = 0; round < rounds; ++round) {
    if (!time_round(data_dir, port, 0, &quiet) ||
        !time_round(data_dir, port, silent_count, &crowded)) {
      std::fputs("hand_over_bench: a hand-over was not answered\n", stderr);
      return 1;
    }
  }
  std::filesystem::remove_all(data_dir);
  const double crowded_ms = median(crowded), quiet_ms = median(quiet);
  std::printf(
      "hand-over with %d silent connections open %.2f ms (worst %.2f), with none %.2f ms, "
      "ratio %.2f (goal: answered within 100 ms)\n",
      silent_count, crowded_ms, *std::max_element(crowded.begin(), crowded.end()), quiet_ms,
      crowded_ms / quiet_ms);
  std::fflush(stdout);
  std::_Exit(0);  // the listener's thread never ends
}
