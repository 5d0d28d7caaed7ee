#include "office/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "process/process.h"
#include "textio/io_error.h"

namespace kelu::office {
namespace {

// Anything but a folder after following links; whether it can be started is for the start to
// tell.
bool is_existing_file(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<std::string> own_folder() {
  std::string buffer(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(length));
  auto slash = buffer.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return buffer.substr(0, slash == 0 ? 1 : slash);
}

// PATH entries in order, split at ":" as the system splits it (quotes have no meaning there);
// relative entries are skipped so the current folder never decides which program runs.
std::vector<std::string> path_folders() {
  std::vector<std::string> folders;
  const char* path = std::getenv("PATH");
  if (!path) return folders;
  std::string_view rest = path;
  while (true) {
    auto colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    if (entry.starts_with('/')) folders.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::optional<std::string> find_office_exe() {
  if (const char* chosen = std::getenv("KELU_OFFICE_EXE")) {
    if (is_existing_file(chosen)) return std::string(chosen);
    return std::nullopt;
  }
  std::vector<std::string> folders;
  if (auto own = own_folder()) folders.push_back(*own);
  for (auto& folder : path_folders()) folders.push_back(std::move(folder));
  folders.emplace_back("/opt/keluoffice");
  for (const auto& folder : folders) {
    for (const char* name : {"KeluOffice.exe", "keluoffice.exe"}) {
      std::string candidate = folder.ends_with('/') ? folder + name : folder + "/" + name;
      if (is_existing_file(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

base::Status open_in_writer(const std::string& path) {
  auto office = find_office_exe();
  if (!office) return {"KeluOffice n'est pas installé."};
  // A program argument ends at its first NUL: passing the part before it would open another file.
  if (textio::has_nul(path))
    return {"Lancement d'KeluWriter impossible : " + textio::nul_in_path_error().text};
  if (base::Status started = process::spawn_detached(*office, {"--app", "writer", path});
      !started.ok())
    return {"Lancement d'KeluWriter impossible : " + started.error};
  return {};
}

}  // namespace kelu::office
