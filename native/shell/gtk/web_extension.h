#pragma once

#include <webkit2/webkit2.h>

namespace kelu::shell::gtk {

// Has every web process of context load the program's own extension, found in the executable's
// folder or else in the library folder of the installation it belongs to, and tells it the page
// origin and the size above which strings travel as bytes. Without it the bridge keeps to
// strings.
void load_web_extension(WebKitWebContext* context);

}  // namespace kelu::shell::gtk
