#include "store/json_file.h"

#include "store/whole_file.h"

namespace kelu::store {

std::optional<json::Json> read_json_file(const std::filesystem::path& path) {
  std::optional<std::string> content = read_whole_file(path);
  if (!content) return std::nullopt;
  return json::parse(*content);
}

}  // namespace kelu::store
