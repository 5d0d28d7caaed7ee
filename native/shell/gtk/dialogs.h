#pragma once

#include <gtk/gtk.h>

#include "shell/shell.h"

namespace kelu::shell::gtk {

// The open dialog: {multiple, directory, title, defaultPath, filters: [{name, extensions}]}.
// Answers null when cancelled, else the chosen path, or the list of paths with multiple.
void open_dialog(GtkWindow& parent, const Json& options, const Responder& responder);

// The save dialog: {title, defaultPath, filters}. Answers the chosen path or null.
void save_dialog(GtkWindow& parent, const Json& options, const Responder& responder);

}  // namespace kelu::shell::gtk
