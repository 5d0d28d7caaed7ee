#include "shell/gtk/icon_pixbuf.h"

#include <gtest/gtest.h>

#include <string>

#include "icons/window_icon.h"

namespace kelu::shell::gtk {
namespace {

TEST(WindowIcon, TheProgramsIconIs256SquareWithAlpha) {
  GdkPixbuf* icon = decode_icon(icons::window_icon_png());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 256);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 256);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
  EXPECT_EQ(gdk_pixbuf_get_n_channels(icon), 4);
  g_object_unref(icon);
}

TEST(WindowIcon, UndecodableBytesGiveNoIcon) {
  std::string broken(icons::window_icon_png());
  broken[1] = 'Q';  // no longer a PNG signature
  for (const std::string& bytes : {std::string(), std::string("not a picture"), broken}) {
    EXPECT_EQ(decode_icon(bytes), nullptr) << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace kelu::shell::gtk
