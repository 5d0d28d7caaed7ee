#include "app/setup.h"

#include <utility>
#include <variant>

#include "app/launch_delivery.h"
#include "app/notice.h"
#include "app/windows.h"
#include "instance/instance_file.h"
#include "instance/single_instance.h"
#include "kelucorrect/checker_process.h"

namespace kelu::app {
namespace {

// Deletes "instance.json" when it still names our port.
void forget_instance_file(const AppState& state) {
  if (std::optional<std::uint16_t> port = state.instance_port())
    instance::forget_instance_file(state.data_dir(), *port);
}

}  // namespace

base::Status setup_app(shell::Shell& shell, AppState& state, std::vector<std::string> files) {
  auto started = instance::start_instance_listener(
      state.data_dir(), [&shell, &state](instance::Launch launch) {
        return deliver_launch(shell, state, std::move(launch));
      });
  if (started.ok())
    state.set_instance_port(*started);
  else
    report_problem("instance unique indisponible (" + started.error() + ")");
  base::Status opened = open_main_window(shell, state, std::move(files));
  // Without its first window the process ends at once, with no exit event to clean up after it.
  if (!opened.ok()) forget_instance_file(state);
  return opened;
}

void on_run_event(AppState& state, shell::RunEvent event) {
  if (event != shell::RunEvent::Exit) return;
  forget_instance_file(state);
  // A check under way would otherwise go on, and a hanging checker live on for good.
  kelucorrect::end_checker_runs();
}

}  // namespace kelu::app
