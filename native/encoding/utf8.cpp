#include <cstddef>

#include "base/utf8.h"
#include "encoding/detail/codec.h"
#include "encoding/encoding.h"

// UTF-8 as the standard decodes it: every maximal ill-formed subsequence becomes one U+FFFD.
// Valid stretches are found first (by vector instructions where the processor has them) and
// copied whole, so valid input costs one validation pass and one copy.
namespace kelu::encoding::detail {
namespace {

constexpr bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The bounds of the byte after a lead byte: narrower than 80-BF after E0, ED, F0 and F4 so that
// overlong forms, surrogates and values above U+10FFFF are ill-formed.
struct SecondRange {
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
};
constexpr SecondRange second_range(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {};
  }
}

// Bytes after a lead byte: 0 for a byte that cannot begin a sequence.
constexpr std::size_t trail_count(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// How many bytes, from p[0] which starts an ill-formed sequence, make its maximal subpart:
// the lead byte and the continuation bytes that were still acceptable.
std::size_t maximal_subpart(const unsigned char* p, std::size_t left) {
  std::size_t trail = trail_count(p[0]);
  if (trail == 0 || left == 1) return 1;
  SecondRange range = second_range(p[0]);
  if (p[1] < range.lower || p[1] > range.upper) return 1;
  std::size_t k = 2;
  while (k <= trail && k < left && is_continuation(p[k])) ++k;
  return k;
}

constexpr std::string_view replacement_utf8 = "\xEF\xBF\xBD";

}  // namespace

bool decode_utf8(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n);
  bool errors = false;
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t start = pos;
    pos += base::valid_utf8_prefix(bytes.substr(pos));
    out.append(bytes.data() + start, pos - start);
    if (pos < n) {
      pos += maximal_subpart(p + pos, n - pos);
      out.append(replacement_utf8);
      errors = true;
    }
  }
  return errors;
}

Stop encode_utf8(std::string_view text, std::string& out) {
  out.append(text);
  return std::nullopt;
}

}  // namespace kelu::encoding::detail

namespace kelu::encoding {

std::string to_valid_utf8(std::string_view bytes) {
  if (base::is_valid_utf8(bytes)) return std::string(bytes);
  return decode(Encoding::utf8, bytes).text;
}

}  // namespace kelu::encoding
