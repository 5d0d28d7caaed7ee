#include "shell/gtk/view_settings.h"

#include "shell/render_node.h"

namespace kelu::shell::gtk {

void apply_view_settings(WebKitWebView* view) {
  // Looked at once: a GPU does not come or go while the program runs.
  static const bool gpu = has_render_node();
  if (gpu) return;
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void apply_toolkit_settings() {
  g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, nullptr);
}

}  // namespace kelu::shell::gtk
