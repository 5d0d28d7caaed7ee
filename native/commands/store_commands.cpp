#include "commands/store_commands.h"

#include "store/prefs.h"

namespace kelu::commands {

base::Status prefs_save(shell::Shell& shell, const std::string& caller,
                        const std::filesystem::path& data_dir, const json::Json& prefs) {
  if (base::Status saved = store::save_prefs(data_dir, prefs); !saved.ok()) return saved;
  // The saving window already has them; a window that is gone meanwhile is no concern.
  for (const std::string& label : shell.windows())
    if (label != caller) static_cast<void>(shell.emit(label, "prefs", prefs));
  return {};
}

std::vector<std::string> recent_files(shell::Shell& shell, const std::filesystem::path& data_dir,
                                      const store::RecentChange& change) {
  const std::vector<std::string> before = store::read_recent_files(data_dir);
  std::vector<std::string> list = store::apply_recent_change(before, change);
  if (list != before) {
    // The answer does not depend on the write: the next call starts again from the file.
    static_cast<void>(store::write_recent_files(data_dir, list));
    shell.emit_all("recent", list);
  }
  return list;
}

}  // namespace kelu::commands
