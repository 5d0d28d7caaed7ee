#include "instance/hand_over.h"

#include <optional>
#include <string>

#include "base/white_space.h"
#include "instance/connection_loop.h"
#include "instance/instance_file.h"
#include "instance/line_reader.h"
#include "instance/loopback.h"

namespace kelu::instance {

bool hand_over(const std::filesystem::path& data_dir, const Launch& launch) {
  return hand_over(data_dir, launch, listening_peer_is_ours);
}

bool hand_over(const std::filesystem::path& data_dir, const Launch& launch,
               const PeerCheck& listener_is_ours) {
  std::optional<Endpoint> endpoint = read_instance_file(data_dir);
  if (!endpoint) return false;
  base::Expected<Socket> connection = connect_loopback(endpoint->port, connect_time_limit);
  if (!connection.ok() || !listener_is_ours(*connection)) return false;
  std::string request = endpoint->token + "\n" + launch_line(launch) + "\n";
  if (!send_all(*connection, request)) return false;
  LineReader reader(connection->fd(), line_limit);
  std::optional<std::string> answer =
      reader.read_line(LineReader::Clock::now() + answer_time_limit);
  return answer && base::trim_white_space(*answer) == "ok";
}

}  // namespace kelu::instance
