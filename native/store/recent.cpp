#include "store/recent.h"

#include <algorithm>
#include <utility>

#include "store/json_file.h"

namespace kelu::store {
namespace {

std::filesystem::path recent_file(const std::filesystem::path& data_dir) {
  return data_dir / "recent.json";
}

void drop(std::vector<std::string>& list, const std::string& path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

}  // namespace

std::vector<std::string> read_recent_files(const std::filesystem::path& data_dir) {
  std::optional<json::Json> stored = read_json_file(recent_file(data_dir));
  if (!stored || !stored->is_array()) return {};
  std::vector<std::string> list;
  for (json::Json& entry : *stored) {
    if (!entry.is_string()) return {};
    list.push_back(std::move(entry.get_ref<std::string&>()));
  }
  return list;
}

std::vector<std::string> apply_recent_change(std::vector<std::string> list,
                                             const RecentChange& change) {
  if (change.clear) list.clear();
  if (change.remove) drop(list, *change.remove);
  if (change.add) {
    drop(list, *change.add);
    list.insert(list.begin(), *change.add);
  }
  if (list.size() > recent_limit) list.resize(recent_limit);
  return list;
}

base::Status write_recent_files(const std::filesystem::path& data_dir,
                                const std::vector<std::string>& list) {
  return write_json_file(recent_file(data_dir), json::Json(list));
}

}  // namespace kelu::store
