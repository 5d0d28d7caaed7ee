#pragma once

#include "app/state.h"
#include "commands/application.h"

namespace kelu::app {

// The running application as the commands reach it: the data folder and launch queues of its
// state, and the window opener.
class RunningApplication : public commands::Application {
 public:
  explicit RunningApplication(AppState& state) : state_(state) {}

  const std::filesystem::path& data_dir() const override;
  std::vector<std::string> take_launches(const std::string& window) override;
  base::Status open_window(shell::Shell& shell, std::vector<std::string> files) override;

 private:
  AppState& state_;
};

}  // namespace kelu::app
