#include "store/prefs.h"

#include "store/json_file.h"

namespace kelu::store {
namespace {

std::filesystem::path prefs_file(const std::filesystem::path& data_dir) {
  return data_dir / "preferences.json";
}

}  // namespace

json::Json load_prefs(const std::filesystem::path& data_dir) {
  std::optional<json::Json> stored = read_json_file(prefs_file(data_dir));
  return stored ? std::move(*stored) : json::Json::object();
}

base::Status save_prefs(const std::filesystem::path& data_dir, const json::Json& prefs) {
  return write_json_file(prefs_file(data_dir), prefs);
}

}  // namespace kelu::store
