#pragma once

// Encoders the text layer owns: UTF-16 in either byte order, and ISO-8859-1 proper.

#include <bit>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/encoding.h"

namespace kelu::textio {

// Appends every character of a UTF-8 text as UTF-16 units (pairs above U+FFFF).
void encode_utf16(std::string_view text, std::endian order, std::string& out);

// Appends every character up to U+00FF as its one byte; stops at the first one above, told as
// the codec's encoders tell theirs.
std::optional<encoding::Unmappable> encode_latin1(std::string_view text, std::string& out);

}  // namespace kelu::textio
