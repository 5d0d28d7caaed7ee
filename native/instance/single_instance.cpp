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

base::Expected<std::uint16_t> start_instance_listener(const std::filesystem::path& data_dir,
                                                      LaunchTaker take) {
  base::Expected<Socket> listener = listen_loopback();
  if (!listener.ok()) return base::failure(std::move(listener).error());
  base::Expected<std::uint16_t> port = local_port(*listener);
  if (!port.ok()) return port;
  base::Expected<std::string> token = make_token();
  if (!token.ok()) return base::failure(std::move(token).error());
  if (base::Status made = store::create_private_folder(data_dir); !made.ok())
    return base::failure(std::move(made.error));
  if (base::Status written = write_instance_file(data_dir, Endpoint{*port, *token}); !written.ok())
    return base::failure(std::move(written.error));
  // Without its loop or its thread the listener is closed: launches that read the file are
  // refused at once and run on their own.
  base::Expected<ConnectionLoop> loop = ConnectionLoop::open(
      std::move(*listener), std::move(*token), std::move(take), connecting_peer_is_ours);
  if (!loop.ok()) return base::failure(std::move(loop).error());
  try {
    std::thread(instance_listener, std::move(*loop)).detach();
  } catch (const std::system_error& refused) {
    return base::failure(std::string(refused.what()));
  }
  return port;
}

}  // namespace kelu::instance
