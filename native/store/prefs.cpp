#include "store/prefs.h"

#include "store/documents.h"
#include "store/json_file.h"

namespace kelu::app {
namespace {

std::filesystem::path prefs_file(const std::filesystem::path& data_dir) {
  return data_dir / "preferences.json";
}

}  // namespace

json::Json prefs_load(const std::filesystem::path& data_dir) {
  std::optional<json::Json> stored = read_json_file(prefs_file(data_dir));
  return stored ? std::move(*stored) : json::Json::object();
}

std::optional<std::string> prefs_save(shell::Shell& shell, const std::string& caller,
                                      const std::filesystem::path& data_dir,
                                      const json::Json& prefs) {
  if (auto failed = write_json_file(prefs_file(data_dir), prefs)) return failed;
  // The saving window already has them; a window that is gone meanwhile is no concern.
  for (const std::string& label : shell.windows())
    if (label != caller) shell.emit(label, "prefs", prefs);
  return std::nullopt;
}

}  // namespace kelu::app
