#include "app/setup.h"

#include <system_error>
#include <thread>
#include <utility>

#include "app/notice.h"
#include "app/windows.h"
#include "instance/instance_file.h"
#include "instance/loopback.h"
#include "instance/single_instance.h"
#include "instance/token.h"
#include "store/private_folder.h"

namespace kelu::app {
namespace {

// Listens, writes "instance.json" and starts the listener thread. Answers the error text of
// the first step that failed.
std::optional<std::string> start_single_instance(shell::Shell& shell, AppState& state) {
  std::string error;
  std::optional<Socket> listener = listen_loopback(&error);
  if (!listener) return error;
  std::optional<std::uint16_t> port = local_port(*listener, &error);
  if (!port) return error;
  std::optional<std::string> token = make_token(&error);
  if (!token) return error;
  if (auto failed = create_private_folder(state.data_dir())) return failed;
  if (auto failed = write_instance_file(state.data_dir(), Endpoint{*port, *token})) return failed;
  try {
    std::thread(instance_listener, std::move(*listener), std::move(*token), std::ref(shell),
                std::ref(state))
        .detach();
  } catch (const std::system_error& refused) {
    // The listener is closed with the unstarted thread: launches that read the file are
    // refused at once and run on their own.
    return std::string(refused.what());
  }
  state.set_instance_port(*port);
  return std::nullopt;
}

// Deletes "instance.json" when it still names our port. A later instance that could not reach
// us has written its own endpoint: that one is left.
void forget_instance_file(const AppState& state) {
  std::optional<std::uint16_t> port = state.instance_port();
  if (!port) return;
  std::optional<Endpoint> written = read_instance_file(state.data_dir());
  if (!written || written->port != *port) return;
  std::error_code ignored;
  std::filesystem::remove(instance_file_path(state.data_dir()), ignored);
}

}  // namespace

shell::Result setup_app(shell::Shell& shell, AppState& state, std::vector<std::string> files) {
  if (auto failed = start_single_instance(shell, state))
    report_problem("instance unique indisponible (" + *failed + ")");
  shell::Result opened = open_main_window(shell, state, std::move(files));
  // Without its first window the process ends at once, with no exit event to clean up after it.
  if (!opened.ok()) forget_instance_file(state);
  return opened;
}

void on_run_event(AppState& state, shell::RunEvent event) {
  if (event == shell::RunEvent::Exit) forget_instance_file(state);
}

}  // namespace kelu::app
