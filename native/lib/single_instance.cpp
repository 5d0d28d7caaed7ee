#include "lib/single_instance.h"

#include <algorithm>
#include <future>
#include <memory>
#include <semaphore>
#include <system_error>
#include <thread>
#include <utility>

#include "encoding/unicode.h"
#include "lib/line_reader.h"
#include "lib/notice.h"
#include "lib/token.h"
#include "lib/windows.h"

namespace kelu::app {
namespace {

// Posts the opening of a new window to the main thread and waits for its outcome, so the
// client hears "ok" only for a launch that really got its window.
bool open_on_main_thread(shell::Shell& shell, AppState& state, std::vector<std::string> files) {
  auto outcome = std::make_shared<std::promise<bool>>();
  std::future<bool> opened = outcome->get_future();
  bool posted = shell.post([&shell, &state, files = std::move(files), outcome]() mutable {
    outcome->set_value(open_window_later(shell, state, std::move(files)).ok());
  });
  if (!posted) return false;
  try {
    return opened.get();
  } catch (const std::future_error&) {
    return false;  // the loop dropped the task without running it
  }
}

}  // namespace

std::optional<std::string> choose_target(const std::string& last_focused,
                                         const std::vector<std::string>& open_windows) {
  if (std::find(open_windows.begin(), open_windows.end(), last_focused) != open_windows.end())
    return last_focused;
  if (!open_windows.empty()) return open_windows.front();
  return std::nullopt;
}

bool deliver_launch(shell::Shell& shell, AppState& state, Launch launch) {
  std::optional<std::string> target = choose_target(state.last_focused(), shell.windows());
  if (!target || launch.new_window || launch.files.empty())
    return open_on_main_thread(shell, state, std::move(launch.files));
  state.append_launches(*target, launch.files);
  // A window that closed after it was chosen would never take its queue: the paths, with any
  // it had not taken yet, get a window of their own.
  if (!shell.emit(*target, "launch", nullptr).ok())
    return open_on_main_thread(shell, state, state.take_launches(*target));
  // The window may still close before these requests; their failures change nothing.
  shell.restore(*target);
  shell.show(*target);
  shell.focus(*target);
  return true;
}

void serve_connection(Socket connection, const std::string& token, shell::Shell& shell,
                      AppState& state) {
  // One deadline for both lines: a client that trickles bytes is dropped as surely as a silent
  // one.
  auto deadline = LineReader::Clock::now() + connection_time_limit;
  LineReader reader(connection.fd(), line_limit);
  std::optional<std::string> presented = reader.read_line(deadline);
  if (!presented || !same_token(encoding::trim_white_space(*presented), token)) return;
  std::optional<std::string> record = reader.read_line(deadline);
  if (!record) return;
  std::optional<Launch> launch = read_launch(encoding::trim_white_space(*record));
  if (!launch) return;
  if (deliver_launch(shell, state, std::move(*launch))) send_all(connection, "ok\n");
}

void instance_listener(Socket listener, std::string token, shell::Shell& shell, AppState& state) {
  // Lives as long as this function, which never returns: the connection threads may use it.
  std::counting_semaphore<concurrent_connections> free_slots(concurrent_connections);
  for (;;) {
    free_slots.acquire();
    auto connection = std::make_shared<Socket>(accept_connection(listener));
    if (!connection->valid()) {
      free_slots.release();
      // Pause so a lasting failure (no descriptors left) does not spin the thread.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    try {
      std::thread([connection, &token, &shell, &state, &free_slots] {
        serve_connection(std::move(*connection), token, shell, state);
        free_slots.release();
      }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: this one is served here, the others wait.
      serve_connection(std::move(*connection), token, shell, state);
      free_slots.release();
    }
  }
}

shell::Result open_window_later(shell::Shell& shell, AppState& state,
                                std::vector<std::string> files) {
  shell::Result opened = open_main_window(shell, state, std::move(files));
  if (!opened.ok()) report_problem("nouvelle fenêtre impossible (" + opened.error + ")");
  return opened;
}

}  // namespace kelu::app
