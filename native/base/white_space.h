#pragma once

// Unicode white space, as names and lines typed or received are trimmed.

#include <string_view>

namespace kelu::base {

// Whether a character has the Unicode White_Space property.
bool is_white_space(char32_t c);

// The text without White_Space characters at both ends. Ill-formed bytes are never white
// space, so any bytes may be given.
std::string_view trim_white_space(std::string_view text);

}  // namespace kelu::base
