#pragma once

// Decoders the text layer owns: UTF-16 with its lossy rules, and ISO-8859-1 proper.

#include <bit>
#include <string>
#include <string_view>

namespace kelu::textio {

// Two bytes per unit in the given byte order; a final odd byte is paired with a zero byte.
// Surrogate pairs give one character; any other surrogate becomes U+FFFD. Sets `lossy` on an
// odd byte count and on every replacement (it is never cleared).
std::string decode_utf16_lossy(std::string_view bytes, std::endian order, bool& lossy);

// Every byte is the code point of the same value (0x80-0x9F are the C1 controls).
std::string decode_latin1(std::string_view bytes);

}  // namespace kelu::textio
