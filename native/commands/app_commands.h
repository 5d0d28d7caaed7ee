#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/application.h"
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
// Nothing, or the shell's error text.
std::optional<std::string> print_page(shell::Shell& shell, const std::string& window);

// One FileStat per path, in order; an unreadable path gives exists false and never fails the
// others.
json::Json stat_files(const std::vector<std::string>& paths);

// The new_window command, run from a task: answers null once the window is open, or rejects
// with the shell's error text.
void new_window(Application& app, shell::Shell& shell, std::vector<std::string> files,
                const shell::Responder& responder);

}  // namespace kelu::commands
