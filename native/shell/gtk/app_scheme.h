#pragma once

#include <webkit2/webkit2.h>

namespace kelu::shell::gtk {

// Registers the "app" scheme on context: secure and CORS-enabled (a "local" scheme would stop
// module scripts), answered from the embedded assets by their serving rules.
void register_app_scheme(WebKitWebContext* context);

}  // namespace kelu::shell::gtk
