#include "commands/app_commands.h"

#include "commands/office.h"
#include "config/app_config.h"
#include "textio/stat.h"

namespace kelu::commands {

json::Json app_info() {
  json::Json info = json::Json::object();
  info["platform"] = "linux";
  info["version"] = config::version;
  info["writer"] = find_office_exe().has_value();
  return info;
}

json::Json system_theme(shell::Shell& shell) {
  std::optional<shell::Theme> theme = shell.system_theme();
  if (!theme) return nullptr;
  return *theme == shell::Theme::Dark ? "dark" : "light";
}

std::optional<std::string> print_page(shell::Shell& shell, const std::string& window) {
  shell::Result taken = shell.print(window);
  if (taken.ok()) return std::nullopt;
  return taken.error;
}

json::Json stat_files(const std::vector<std::string>& paths) {
  json::Json stats = json::Json::array();
  for (const std::string& path : paths) stats.push_back(textio::to_json(textio::stat_path(path)));
  return stats;
}

void new_window(Application& app, shell::Shell& shell, std::vector<std::string> files,
                const shell::Responder& responder) {
  shell::Result opened = app.open_window(shell, std::move(files));
  if (opened.ok())
    responder.resolve(nullptr);
  else
    responder.reject(opened.error);
}

}  // namespace kelu::commands
