#pragma once

#include <string_view>
#include <vector>

namespace kelu::assets {

// The text of every inline script element of an HTML page (a <script> without a src
// attribute), in document order.
std::vector<std::string_view> inline_scripts(std::string_view html);

}  // namespace kelu::assets
