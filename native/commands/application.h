#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace kelu::commands {

// What the commands ask of the running application besides the shell: its data folder, the
// launch queues of its windows and its window opener. The application core provides it; the
// commands never see how it keeps them.
class Application {
 public:
  virtual ~Application() = default;

  // The folder of the preferences and the recent files; it never changes.
  virtual const std::filesystem::path& data_dir() const = 0;

  // The paths queued for the window, taken off its queue: a second call answers nothing until
  // more arrive.
  virtual std::vector<std::string> take_launches(const std::string& window) = 0;

  // Opens a window of the page with files queued for it. Called from a pool thread: it waits
  // for the shell to build the window on the main thread.
  virtual base::Status open_window(shell::Shell& shell, std::vector<std::string> files) = 0;
};

}  // namespace kelu::commands
