#include "textio/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "encoding/encoding.h"

namespace kelu::textio {

namespace {

constexpr std::uint64_t high_bits = 0x8080808080808080ULL;

bool continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Offset of the first byte with its high bit set in a word read from memory, given that
// `mask` (word & high_bits) is not zero.
unsigned first_high_byte(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>(std::countr_zero(mask)) / 8;
  } else {
    return static_cast<unsigned>(std::countl_zero(mask)) / 8;
  }
}

// Length of the well-formed sequence at p (at most `left` bytes there), 0 when ill-formed.
std::size_t sequence_length(const unsigned char* p, std::size_t left) {
  unsigned char lead = p[0];
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return left >= 2 && continuation(p[1]) ? 2 : 0;
  if (lead < 0xF0) {
    if (left < 3) return 0;
    unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return p[1] >= low && p[1] <= high && continuation(p[2]) ? 3 : 0;
  }
  if (lead < 0xF5) {
    if (left < 4) return 0;
    unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return p[1] >= low && p[1] <= high && continuation(p[2]) && continuation(p[3]) ? 4 : 0;
  }
  return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = p + bytes.size();
  while (p < end) {
    while (end - p >= 16) {
      std::uint64_t a, b;
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + 8, 8);
      if (((a | b) & high_bits) == 0) {
        p += 16;
        continue;
      }
      p += (a & high_bits) ? first_high_byte(a & high_bits) : 8 + first_high_byte(b & high_bits);
      break;
    }
    if (p == end) break;
    std::size_t length = sequence_length(p, static_cast<std::size_t>(end - p));
    if (length == 0) return false;
    p += length;
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  return encoding::decode(encoding::Encoding::utf8, bytes).text;
}

char32_t next_code_point(std::string_view text, std::size_t& pos) {
  auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  std::size_t length = sequence_length(p, text.size() - pos);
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

void append_utf8(std::string& out, char32_t cp) {
  char buffer[4];
  out.append(buffer, static_cast<std::size_t>(put_utf8(buffer, cp) - buffer));
}

}  // namespace kelu::textio
