#include "instance/launch.h"

#include "json/json.h"

namespace kelu::instance {
namespace {

using json::Json;

std::optional<std::vector<std::string>> read_files(const Json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> files;
  files.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_string()) return std::nullopt;
    files.push_back(item.get<std::string>());
  }
  return files;
}

}  // namespace

std::string launch_line(const Launch& launch) {
  Json record = Json::object();
  record["files"] = launch.files;
  record["new_window"] = launch.new_window;
  return json::dump_compact(record);
}

std::optional<Launch> read_launch(std::string_view text) {
  base::Expected<Json> parsed = json::parse(text, {.refuse_duplicate_keys = true});
  if (!parsed.ok()) return std::nullopt;
  const Json* files = nullptr;
  const Json* new_window = nullptr;
  if (parsed->is_object()) {
    auto found = parsed->find("files");
    if (found == parsed->end()) return std::nullopt;
    files = &*found;
    found = parsed->find("new_window");
    if (found != parsed->end()) new_window = &*found;
  } else if (parsed->is_array() && (parsed->size() == 1 || parsed->size() == 2)) {
    files = &(*parsed)[0];
    if (parsed->size() == 2) new_window = &(*parsed)[1];
  } else {
    return std::nullopt;
  }
  Launch launch;
  std::optional<std::vector<std::string>> paths = read_files(*files);
  if (!paths) return std::nullopt;
  launch.files = std::move(*paths);
  if (new_window) {
    if (!new_window->is_boolean()) return std::nullopt;
    launch.new_window = new_window->get<bool>();
  }
  return launch;
}

}  // namespace kelu::instance
