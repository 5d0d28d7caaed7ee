#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>

namespace kelu::shell::gtk {

// Decodes the PNG bytes of a window icon; null when they are empty or cannot be decoded.
// The caller owns the image.
GdkPixbuf* decode_icon(std::string_view png);

}  // namespace kelu::shell::gtk
