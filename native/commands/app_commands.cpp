#include "commands/app_commands.h"

#include <utility>

#include "config/app_config.h"
#include "office/launcher.h"

namespace kelu::commands {

json::Json app_info() {
  json::Json info = json::Json::object();
  info["platform"] = "linux";
  info["version"] = config::version;
  info["writer"] = office::find_office_exe().has_value();
  return info;
}

json::Json system_theme(shell::Shell& shell) {
  std::optional<shell::Theme> theme = shell.system_theme();
  if (!theme) return nullptr;
  return *theme == shell::Theme::Dark ? "dark" : "light";
}

base::Status print_page(shell::Shell& shell, const std::string& window) {
  return shell.print(window);
}

Reply new_window(Application& app, shell::Shell& shell, std::vector<std::string> files) {
  base::Status opened = app.open_window(shell, std::move(files));
  return opened.ok() ? answer(nullptr) : rejection(opened.error);
}

}  // namespace kelu::commands
