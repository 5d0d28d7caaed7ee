#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace kelu::instance {

// Where the running instance listens for later launches, as "instance.json" holds it.
struct Endpoint {
  std::uint16_t port = 0;
  std::string token;

  bool operator==(const Endpoint&) const = default;
};

std::filesystem::path instance_file_path(const std::filesystem::path& data_dir);

// {"port":N,"token":"..."}: compact, no line feed.
std::string endpoint_text(const Endpoint& endpoint);

// Reads an endpoint record: an object with both keys required (other keys ignored, a repeated
// key refused), or the array [port, token]. Only white space may follow the value.
std::optional<Endpoint> read_endpoint(std::string_view text);

// The endpoint in "instance.json" of the data folder; nothing when the file is missing,
// unreadable or not such a record.
std::optional<Endpoint> read_instance_file(const std::filesystem::path& data_dir);

// Writes the endpoint as a new "instance.json" readable by its owner only (it holds the token),
// renamed over the path: a reader never sees half a record, and whatever link stands there is
// replaced, not followed. A folder, device, FIFO or socket there is refused. On failure
// "<full path> : <reason>".
base::Status write_instance_file(const std::filesystem::path& data_dir, const Endpoint& endpoint);

// Deletes "instance.json" when it still names port. A later instance that could not reach the
// one listening there has written its own endpoint: that one is left.
void forget_instance_file(const std::filesystem::path& data_dir, std::uint16_t port);

}  // namespace kelu::instance
