#pragma once

// The small UTF-8 toolkit the text layer needs on its own hot paths.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelu::textio {

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
// Skips runs of ASCII sixteen bytes at a time: this check sees every byte of every file read.
bool is_valid_utf8(std::string_view bytes);

// The bytes as they are when valid, else with each ill-formed sequence as U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// The scalar value starting at text[pos], moving pos past it. Meant for valid UTF-8; an
// ill-formed byte gives U+FFFD and moves one byte, so it never reads out of bounds.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Writes the UTF-8 form of code_point (at most 4 bytes) at dest; returns the end. Inline:
// the decoders call it for every character.
inline char* put_utf8(char* d, char32_t cp) {
  if (cp < 0x80) {
    *d++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *d++ = static_cast<char>(0xC0 | (cp >> 6));
    *d++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *d++ = static_cast<char>(0xE0 | (cp >> 12));
    *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *d++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *d++ = static_cast<char>(0xF0 | (cp >> 18));
    *d++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *d++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return d;
}
void append_utf8(std::string& out, char32_t code_point);

}  // namespace kelu::textio
