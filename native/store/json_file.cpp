#include "store/json_file.h"

#include "base/whole_file.h"
#include "store/private_folder.h"
#include "textio/atomic.h"
#include "textio/records.h"

namespace kelu::store {

std::optional<json::Json> read_json_file(const std::filesystem::path& path) {
  std::optional<std::string> content = base::read_whole_file(path, max_document_size);
  if (!content) return std::nullopt;
  base::Expected<json::Json> parsed = json::parse(*content);
  if (!parsed.ok()) return std::nullopt;
  return std::move(*parsed);
}

base::Status write_json_file(const std::filesystem::path& path, const json::Json& value) {
  if (base::Status made = create_private_folder(path.parent_path()); !made.ok()) return made;
  const std::string text = json::dump_pretty(value);
  // A document the reader would refuse would come back as nothing at the next start: the old
  // one is kept instead.
  if (text.size() > max_document_size)
    return {path.string() + " : document trop volumineux (plus de " +
            std::to_string(textio::mebibytes(max_document_size)) + " Mo)"};
  if (auto written = textio::atomic_write(path.native(), text); !written.ok())
    return {path.string() + " : " + written.error().text};
  return {};
}

}  // namespace kelu::store
