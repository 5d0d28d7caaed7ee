#include "lib/documents.h"

#include "lib/folders.h"
#include "textio/atomic.h"

namespace kelu::app {

std::optional<std::string> write_json_file(const std::filesystem::path& path,
                                           const json::Json& value) {
  if (auto failed = create_private_folder(path.parent_path())) return failed;
  if (auto failed = textio::atomic_write(path.native(), json::dump_pretty(value)))
    return path.string() + " : " + failed->text;
  return std::nullopt;
}

}  // namespace kelu::app
