#pragma once

#include "shell/gtk/operation_call.h"

namespace kelu::shell::gtk {

// The open dialog: {multiple, directory, title, defaultPath, filters: [{name, extensions}]}.
// Answers null when cancelled, else the chosen path, or the list of paths with multiple.
void open_dialog(OperationCall& call);

// The save dialog: {title, defaultPath, filters}. Answers the chosen path or null.
void save_dialog(OperationCall& call);

}  // namespace kelu::shell::gtk
