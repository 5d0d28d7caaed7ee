#include "store/recent.h"

#include <algorithm>

#include "store/documents.h"
#include "store/json_file.h"

namespace kelu::app {
namespace {

// The stored list; anything but an array of strings counts as an empty one.
std::vector<std::string> read_list(const std::filesystem::path& file) {
  std::optional<json::Json> stored = read_json_file(file);
  if (!stored || !stored->is_array()) return {};
  std::vector<std::string> list;
  for (json::Json& entry : *stored) {
    if (!entry.is_string()) return {};
    list.push_back(std::move(entry.get_ref<std::string&>()));
  }
  return list;
}

void drop(std::vector<std::string>& list, const std::string& path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

}  // namespace

std::vector<std::string> recent_files(shell::Shell& shell, const std::filesystem::path& data_dir,
                                      const RecentChange& change) {
  const std::filesystem::path file = data_dir / "recent.json";
  const std::vector<std::string> before = read_list(file);
  std::vector<std::string> list = before;
  if (change.clear) list.clear();
  if (change.remove) drop(list, *change.remove);
  if (change.add) {
    drop(list, *change.add);
    list.insert(list.begin(), *change.add);
  }
  if (list.size() > recent_limit) list.resize(recent_limit);
  if (list != before) {
    json::Json payload = list;
    // The answer does not depend on the write: the next call starts again from the file.
    write_json_file(file, payload);
    shell.emit_all("recent", payload);
  }
  return list;
}

}  // namespace kelu::app
