#include "app/windows.h"

#include <utility>

#include "app/launch_delivery.h"
#include "icons/window_icon.h"
#include "store/prefs.h"

namespace kelu::app {

std::string window_label(std::uint32_t number) {
  return number == 0 ? "main" : "w" + std::to_string(number);
}

bool prefers_dark(const std::filesystem::path& data_dir) {
  json::Json prefs = store::load_prefs(data_dir);
  if (!prefs.is_object()) return false;
  auto theme = prefs.find("theme");
  return theme != prefs.end() && theme->is_string() && theme->get<std::string>() == "dark";
}

base::Status open_main_window(shell::Shell& shell, AppState& state,
                              std::vector<std::string> files) {
  // A failed attempt uses its number up, so labels stay unique even across failures.
  std::string label = window_label(state.next_window_number());
  state.replace_launches(label, std::move(files));

  shell::WindowSettings settings;
  settings.label = label;
  settings.page = "index.html";
  settings.title = "KeluText";
  settings.width = 1000;
  settings.height = 720;
  settings.min_width = 480;
  settings.min_height = 320;
  settings.theme = prefers_dark(state.data_dir()) ? shell::Theme::Dark : shell::Theme::Light;
  settings.icon_png = icons::window_icon_png();

  base::Status built = shell.build_window(settings);
  if (built.ok()) state.set_last_focused(std::move(label));
  return built;
}

void on_window_event(shell::Shell& shell, AppState& state, const shell::WindowEvent& event) {
  if (event.kind == shell::WindowEventKind::FocusGained) state.set_last_focused(event.label);
  if (event.kind == shell::WindowEventKind::Destroyed) pass_on_launches(shell, state, event.label);
}

}  // namespace kelu::app
