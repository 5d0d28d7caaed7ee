#include "kelucorrect/status.h"

#include <sys/stat.h>

#include <cstddef>

#include "base/roaming_folder.h"
#include "base/whole_file.h"
#include "json/json.h"

namespace kelu::kelucorrect {
namespace {

// The checker's own file is small; anything larger is not its configuration.
constexpr std::size_t kMaxConfigBytes = 8 * 1024 * 1024;

// A path taken from the configuration: only an absolute one counts, so that the folder the
// editor was started from never decides which program runs. A path holding a NUL byte cannot
// be asked about: the system would only ever see, and run, the part before it.
const std::string* absolute_path_member(const json::Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return nullptr;
  const auto& path = it->get_ref<const std::string&>();
  return path.starts_with('/') && path.find('\0') == std::string::npos ? &path : nullptr;
}

bool enabled_for_kelutext(const json::Json& config) {
  auto products = config.find("products");
  if (products == config.end() || !products->is_object()) return false;
  auto kelutext = products->find("kelutext");
  if (kelutext == products->end() || !kelutext->is_object()) return false;
  auto enabled = kelutext->find("enabled");
  return enabled != kelutext->end() && enabled->is_boolean() && enabled->get<bool>();
}

}  // namespace

std::string checker_config_path() {
  // Without any home variable the path stays relative, as the checker itself finds it.
  return (base::roaming_folder({}) / "Tarvine" / "kelucorrect.json").string();
}

CheckerStatus read_checker_status(const std::string& config_path) {
  CheckerStatus status;
  // The checker may be rewriting the file: it is read to its end, whatever its size was.
  auto bytes = base::read_whole_file(config_path, kMaxConfigBytes);
  if (!bytes) return status;
  // Nesting of 128 levels or more is refused; a repeated key keeps its last value.
  auto config = json::parse(*bytes, json::ParseOptions{.max_depth = 127});
  if (!config.ok()) return status;
  status.installed = true;
  if (!config->is_object()) return status;

  auto version = config->find("kelucorrect_version");
  if (version != config->end() && version->is_string())
    status.version = version->get<std::string>();

  struct stat info {};
  // stat() follows links: a dangling link fails, a link to a regular file counts as that file.
  if (const std::string* cli = absolute_path_member(*config, "cli");
      cli && ::stat(cli->c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    status.cli_path = *cli;
  }
  if (const std::string* app = absolute_path_member(*config, "app");
      app && ::stat(app->c_str(), &info) == 0) {
    status.app_path = *app;
  }
  status.has_app = status.app_path.has_value();
  status.enabled = status.cli_path.has_value() && enabled_for_kelutext(*config);
  return status;
}

}  // namespace kelu::kelucorrect
