#pragma once

#include <string>

#include "base/status.h"

namespace kelu::kelucorrect {

// Starts the checker's desktop application with no arguments, its standard input from the null
// device and the editor's own output and error. Returns as soon as the process exists, or the
// system refused ("{} (os error {})"). The application is never waited for by the
// caller; its end is collected in the background so it leaves no zombie.
base::Status launch_checker_app(const std::string& app_path);

// Starts the desktop application the configuration, read afresh, names; on failure "KeluCorrect
// n'est pas installé" or the refusal of launch_checker_app.
base::Status open_checker_app();

}  // namespace kelu::kelucorrect
