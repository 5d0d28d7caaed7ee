#pragma once

#include "shell/shell.h"

namespace kelu::app {

// Opens the desktop shell's module (GTK, WebKitGTK and the page), found next to the executable
// or in the installation's library folder, and builds the shell through it. A launch that only
// hands its files over never pays for loading the toolkit.
shell::BuildOutcome open_desktop_shell();

}  // namespace kelu::app
