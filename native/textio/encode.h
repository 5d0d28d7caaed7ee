#pragma once

// Encoders the text layer owns: UTF-16 in either byte order, and ISO-8859-1 proper.

#include <bit>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelu::textio {

// Appends every character of a UTF-8 text as UTF-16 units (pairs above U+FFFF).
void encode_utf16(std::string_view text, std::endian order, std::string& out);

// Where an encoder stopped: the character and its byte offset in the UTF-8 text.
struct EncodeStop {
  char32_t code_point = 0;
  std::size_t offset = 0;
};

// Appends every character up to U+00FF as its one byte; stops at the first one above.
std::optional<EncodeStop> encode_latin1(std::string_view text, std::string& out);

}  // namespace kelu::textio
