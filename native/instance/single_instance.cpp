#include "instance/single_instance.h"

#include <memory>
#include <optional>
#include <semaphore>
#include <system_error>
#include <thread>
#include <utility>

#include "encoding/unicode.h"
#include "instance/instance_file.h"
#include "instance/line_reader.h"
#include "instance/token.h"
#include "store/private_folder.h"

namespace kelu::instance {

void serve_connection(Socket connection, const std::string& token, const LaunchTaker& take) {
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
  if (take(std::move(*launch))) send_all(connection, "ok\n");
}

void instance_listener(Socket listener, std::string token, LaunchTaker take) {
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
      std::thread([connection, &token, &take, &free_slots] {
        serve_connection(std::move(*connection), token, take);
        free_slots.release();
      }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: this one is served here, the others wait.
      serve_connection(std::move(*connection), token, take);
      free_slots.release();
    }
  }
}

std::variant<std::uint16_t, std::string> start_instance_listener(
    const std::filesystem::path& data_dir, LaunchTaker take) {
  std::string error;
  std::optional<Socket> listener = listen_loopback(&error);
  if (!listener) return error;
  std::optional<std::uint16_t> port = local_port(*listener, &error);
  if (!port) return error;
  std::optional<std::string> token = make_token(&error);
  if (!token) return error;
  if (auto failed = store::create_private_folder(data_dir)) return *failed;
  if (auto failed = write_instance_file(data_dir, Endpoint{*port, *token})) return *failed;
  try {
    std::thread(instance_listener, std::move(*listener), std::move(*token), std::move(take))
        .detach();
  } catch (const std::system_error& refused) {
    // The listener is closed with the unstarted thread: launches that read the file are
    // refused at once and run on their own.
    return std::string(refused.what());
  }
  return *port;
}

}  // namespace kelu::instance
