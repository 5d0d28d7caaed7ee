#pragma once

#include <string>
#include <string_view>

namespace kelu::app {

// The bytes read as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// Removes Unicode white space (the line feed and carriage return among it) at both ends of a
// valid UTF-8 text.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace kelu::app
