#pragma once

// The application and system commands: app_info, system_theme, print_page, new_window.

#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "commands/application.h"
#include "commands/reply.h"
#include "json/json.h"
#include "shell/shell.h"

namespace kelu::commands {

// {"platform":"linux","version":...,"writer":...}: writer tells whether the office suite's
// executable can be found now.
json::Json app_info();

// The desktop's colour scheme as the shell can tell it: "dark", "light", or null. The shell
// may wait for the main thread, so this runs on the blocking pool.
json::Json system_theme(shell::Shell& shell);

// Hands the calling window's page to the print dialog, which opens after the answer has gone.
// On failure the shell's error text.
base::Status print_page(shell::Shell& shell, const std::string& window);

// new_window's job, run from a task: null once the window is open, or the shell's error text as
// the rejection.
Reply new_window(Application& app, shell::Shell& shell, std::vector<std::string> files);

}  // namespace kelu::commands
