#pragma once

// UTF-8 checks, code points, counting and cutting. Valid means well-formed: no overlong forms,
// surrogates or values above U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelu::base {

// Whether the bytes are valid UTF-8. Vector instructions check the long valid stretches
// where the processor has them: this check sees every byte of every file read.
bool is_valid_utf8(std::string_view bytes);

// The length of the longest valid prefix of the bytes: where the first ill-formed or cut-short
// sequence starts, else the whole size.
std::size_t valid_utf8_prefix(std::string_view bytes);

// The length of the sequence a lead byte announces: 1 for ASCII and for bytes that lead none.
// Meant for valid UTF-8, where it is the character's length.
inline std::size_t utf8_lead_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// What a lead byte asks of the bytes after it: how many continuation bytes (0 for a byte that
// leads no sequence) and the range of the first one, narrower than 80-BF after E0, ED, F0 and F4
// so that overlong forms, surrogates and values above U+10FFFF are ill-formed.
struct Utf8Lead {
  std::size_t trail = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};
constexpr Utf8Lead utf8_lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1};
  if (lead >= 0xE0 && lead <= 0xEF)
    return {2, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
  if (lead >= 0xF0 && lead <= 0xF4)
    return {3, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
  return {};
}

// The length of the well-formed sequence at p (left bytes there, at least one), 1 for ASCII;
// 0 when the sequence is ill-formed or cut short.
inline std::size_t utf8_sequence_length(const unsigned char* p, std::size_t left) {
  if (p[0] < 0x80) return 1;
  Utf8Lead lead = utf8_lead(p[0]);
  if (lead.trail == 0 || left <= lead.trail || p[1] < lead.low || p[1] > lead.high) return 0;
  for (std::size_t k = 2; k <= lead.trail; ++k)
    if ((p[k] & 0xC0) != 0x80) return 0;
  return lead.trail + 1;
}

// The scalar value starting at text[pos] (pos < text.size()), moving pos past it. Meant for
// valid UTF-8; an ill-formed byte gives U+FFFD and moves one byte, so it never reads out of
// bounds. Inline: the encoders call it for every character.
inline char32_t next_code_point(std::string_view text, std::size_t& pos) {
  auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  std::size_t length = utf8_sequence_length(p, text.size() - pos);
  pos += length == 0 ? 1 : length;
  switch (length) {
    case 1:
      return p[0];
    case 2:
      return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
      return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    case 4:
      return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
             (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    default:
      return 0xFFFD;
  }
}

// Writes the UTF-8 form of a scalar value (at most 4 bytes) at d; returns the end. Inline:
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

inline void append_utf8(std::string& out, char32_t cp) {
  char buffer[4];
  out.append(buffer, static_cast<std::size_t>(put_utf8(buffer, cp) - buffer));
}

// Number of Unicode scalar values of a valid UTF-8 text.
std::size_t count_scalars(std::string_view text);

// The first `count` scalar values of a valid UTF-8 text (the whole text when it is shorter).
std::string_view first_scalars(std::string_view text, std::size_t count);

}  // namespace kelu::base
