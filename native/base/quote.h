#pragma once

#include <string>
#include <string_view>

namespace kelu::base {

// "« text »": how every French message quotes a name, a path or a character.
std::string guillemets(std::string_view text);

}  // namespace kelu::base
