#pragma once

#include <string_view>

namespace kelu::icons {

// The window icon every window gets: a 256 x 256 RGBA PNG of the logo drawing.
std::string_view window_icon_png();

}  // namespace kelu::icons
