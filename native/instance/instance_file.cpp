#include "instance/instance_file.h"

#include <system_error>

#include "base/whole_file.h"
#include "json/json.h"
#include "store/json_file.h"
#include "textio/atomic.h"

namespace kelu::instance {
namespace {

using json::Json;

std::optional<std::uint16_t> read_port(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    auto port = value.get<std::uint64_t>();
    if (port <= 65535) return static_cast<std::uint16_t>(port);
    return std::nullopt;
  }
  auto port = value.get<std::int64_t>();
  if (port >= 0 && port <= 65535) return static_cast<std::uint16_t>(port);
  return std::nullopt;
}

}  // namespace

std::filesystem::path instance_file_path(const std::filesystem::path& data_dir) {
  return data_dir / "instance.json";
}

std::string endpoint_text(const Endpoint& endpoint) {
  Json record = Json::object();
  record["port"] = endpoint.port;
  record["token"] = endpoint.token;
  return json::dump_compact(record);
}

std::optional<Endpoint> read_endpoint(std::string_view text) {
  base::Expected<Json> parsed = json::parse(text, {.refuse_duplicate_keys = true});
  if (!parsed.ok()) return std::nullopt;
  const Json* port = nullptr;
  const Json* token = nullptr;
  if (parsed->is_object()) {
    auto found_port = parsed->find("port");
    auto found_token = parsed->find("token");
    if (found_port == parsed->end() || found_token == parsed->end()) return std::nullopt;
    port = &*found_port;
    token = &*found_token;
  } else if (parsed->is_array() && parsed->size() == 2) {
    port = &(*parsed)[0];
    token = &(*parsed)[1];
  } else {
    return std::nullopt;
  }
  std::optional<std::uint16_t> number = read_port(*port);
  if (!number || !token->is_string()) return std::nullopt;
  return Endpoint{*number, token->get<std::string>()};
}

std::optional<Endpoint> read_instance_file(const std::filesystem::path& data_dir) {
  std::optional<std::string> content =
      base::read_whole_file(instance_file_path(data_dir), store::max_document_size);
  if (!content) return std::nullopt;
  return read_endpoint(*content);
}

base::Status write_instance_file(const std::filesystem::path& data_dir, const Endpoint& endpoint) {
  std::filesystem::path path = instance_file_path(data_dir);
  auto replaced = textio::replace_private_file(path.native(), endpoint_text(endpoint));
  if (replaced.ok()) return {};
  std::error_code ignored;
  std::filesystem::path shown = std::filesystem::absolute(path, ignored);
  return {(shown.empty() ? path : shown).string() + " : " + replaced.error().text};
}

void forget_instance_file(const std::filesystem::path& data_dir, std::uint16_t port) {
  std::optional<Endpoint> written = read_instance_file(data_dir);
  if (!written || written->port != port) return;
  std::error_code ignored;
  std::filesystem::remove(instance_file_path(data_dir), ignored);
}

}  // namespace kelu::instance
