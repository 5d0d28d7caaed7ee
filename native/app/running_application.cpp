#include "app/running_application.h"

#include <utility>

#include "app/windows.h"

namespace kelu::app {

const std::filesystem::path& RunningApplication::data_dir() const {
  return state_.data_dir();
}

std::vector<std::string> RunningApplication::take_launches(const std::string& window) {
  return state_.take_launches(window);
}

base::Status RunningApplication::open_window(shell::Shell& shell, std::vector<std::string> files) {
  return open_main_window(shell, state_, std::move(files));
}

}  // namespace kelu::app
