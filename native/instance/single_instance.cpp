#include "instance/single_instance.h"

#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "instance/instance_file.h"
#include "instance/peer_owner.h"
#include "instance/token.h"
#include "store/private_folder.h"

namespace kelu::instance {

void instance_listener(ConnectionLoop loop) {
  for (;;) loop.run_once();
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
  // Without its loop or its thread the listener is closed: launches that read the file are
  // refused at once and run on their own.
  std::optional<ConnectionLoop> loop = ConnectionLoop::open(
      std::move(*listener), std::move(*token), std::move(take), connecting_peer_is_ours, &error);
  if (!loop) return error;
  try {
    std::thread(instance_listener, std::move(*loop)).detach();
  } catch (const std::system_error& refused) {
    return std::string(refused.what());
  }
  return *port;
}

}  // namespace kelu::instance
