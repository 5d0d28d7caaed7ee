#include "lib/documents.h"

#include "lib/file_read.h"
#include "lib/folders.h"
#include "textio/atomic.h"

namespace kelu::app {

std::optional<std::string> write_json_file(const std::filesystem::path& path,
                                           const json::Json& value) {
  if (auto failed = create_private_folder(path.parent_path())) return failed;
  const std::string text = json::dump_pretty(value);
  // A document the reader would refuse would come back as nothing at the next start: the old
  // one is kept instead.
  if (text.size() > max_document_size)
    return path.string() + " : document trop volumineux (plus de " +
           std::to_string(max_document_size / (1024 * 1024)) + " Mo)";
  if (auto failed = textio::atomic_write(path.native(), text))
    return path.string() + " : " + failed->text;
  return std::nullopt;
}

}  // namespace kelu::app
