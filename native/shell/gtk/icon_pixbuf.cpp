#include "shell/gtk/icon_pixbuf.h"

namespace kelu::shell::gtk {

GdkPixbuf* decode_icon(std::string_view png) {
  if (png.empty()) return nullptr;
  // Read whole, not progressively: a cut-off image must fail instead of giving part of one.
  GInputStream* stream =
      g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr);
  GdkPixbuf* image = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  g_object_unref(stream);
  return image;
}

}  // namespace kelu::shell::gtk
