#include "app/run_app.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/running_application.h"
#include "app/setup.h"
#include "app/shell_module.h"
#include "app/state.h"
#include "app/windows.h"
#include "commands/dispatcher.h"
#include "config/app_config.h"
#include "instance/hand_over.h"
#include "shell/shell.h"

namespace kelu::app {
namespace {

void write_out(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// A caller may start the program without standard input, output or error. The first file or
// socket the program opens would then take that number, and what is written to the missing
// stream would land in it (a warning in the middle of the display connection): the missing
// streams are given the null device instead, where writes are lost harmlessly.
void keep_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the missing one.
    if (::open("/dev/null", O_RDWR) < 0) return;
  }
}

// An unreadable current folder leaves relative arguments relative.
std::string current_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

}  // namespace

int run_app(int argc, char** argv) {
  keep_standard_streams();
  // A closed reader of standard output or standard error (or a peer gone from a socket) must
  // fail that write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::filesystem::path data_dir = roaming_data_dir(config::identifier);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (asks_for_version(args)) {
    write_out(stdout, "KeluText " + std::string(config::version) + "\n");
    return 0;
  }
  instance::Launch launch = parse_arguments(args, current_folder());
  if (instance::hand_over(data_dir, launch)) return 0;

  // From here on this process is the running instance.
  shell::BuildOutcome built = open_desktop_shell();
  if (!built.shell) {
    write_out(stderr, "démarrage d'KeluText: " + built.error + "\n");
    return 101;
  }
  // The listener thread and the commands use the state and the shell until the process ends;
  // neither is ever destroyed (the process ends below without unwinding this frame).
  auto state = std::make_unique<AppState>(data_dir);
  auto application = std::make_unique<RunningApplication>(*state);
  shell::Handlers handlers;
  handlers.setup = [&state, files = std::move(launch.files)](shell::Shell& shell) {
    return setup_app(shell, *state, files);
  };
  handlers.window_event = [&state](shell::Shell& shell, const shell::WindowEvent& event) {
    on_window_event(shell, *state, event);
  };
  handlers.run_event = [&state](shell::Shell&, shell::RunEvent event) {
    on_run_event(*state, event);
  };
  handlers.command = commands::command_handler(*application, *built.shell);
  int status = built.shell->run(std::move(handlers));
  std::exit(status);
}

}  // namespace kelu::app
