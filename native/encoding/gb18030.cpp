#include <algorithm>
#include <array>
#include <cstdint>

#include "encoding/detail/multibyte.h"
#include "encoding/detail/reverse_index.h"

// gb18030 and GBK: one decoder; two encoders that share the two-byte area, GBK stopping where
// gb18030 would go on with four bytes.
namespace kelu::encoding::detail {
namespace {

constexpr std::uint32_t four_byte_pointer(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
  return (b1 - 0x81) * 12600 + (b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30);
}

// The code point of a four-byte pointer, or 0 when the pointer has none.
char32_t ranges_code_point(std::uint32_t pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  // GB18030-2005 swapped this pointer with 0xA8BC, which the ranges do not show.
  if (pointer == 7457) return 0xE7C7;
  // The last range, all of the supplementary planes, is common enough to skip the search.
  if (pointer >= 189000) return 0x10000 + (pointer - 189000);
  const index::Range* begin = index::gb18030_ranges;
  const index::Range* end = begin + index::gb18030_ranges_size;
  const index::Range* range =
      std::upper_bound(begin, end, pointer,
                       [](std::uint32_t p, const index::Range& r) { return p < r.pointer; }) -
      1;
  return range->code_point + (pointer - range->pointer);
}

std::uint32_t ranges_pointer(char32_t cp) {
  if (cp == 0xE7C7) return 7457;
  if (cp >= 0x10000) return 189000 + (cp - 0x10000);
  const index::Range* begin = index::gb18030_ranges;
  const index::Range* end = begin + index::gb18030_ranges_size;
  const index::Range* range =
      std::upper_bound(begin, end, cp,
                       [](char32_t c, const index::Range& r) { return c < r.code_point; }) -
      1;
  return range->pointer + (cp - range->code_point);
}

// GB18030-2022 gave these two-byte codes standard code points; the private-use code points
// they had before still encode to them, so older text keeps its bytes.
struct FormerMapping {
  char32_t code_point;
  std::uint16_t bytes;
};
constexpr std::array<FormerMapping, 18> former_private_use = {{
    {0xE78D, 0xA6D9},
    {0xE78E, 0xA6DA},
    {0xE78F, 0xA6DB},
    {0xE790, 0xA6DC},
    {0xE791, 0xA6DD},
    {0xE792, 0xA6DE},
    {0xE793, 0xA6DF},
    {0xE794, 0xA6EC},
    {0xE795, 0xA6ED},
    {0xE796, 0xA6F3},
    {0xE81E, 0xFE59},
    {0xE826, 0xFE61},
    {0xE82B, 0xFE66},
    {0xE82C, 0xFE67},
    {0xE832, 0xFE6D},
    {0xE843, 0xFE7E},
    {0xE854, 0xFE90},
    {0xE864, 0xFEA0},
}};

std::uint16_t bytes_of(std::size_t pointer) {
  std::size_t trail = pointer % 190;
  return static_cast<std::uint16_t>((pointer / 190 + 0x81) << 8 |
                                    (trail + (trail < 0x3F ? 0x40 : 0x41)));
}

// The two-byte area, with the former private-use code points.
const ReverseIndex& two_byte_area() {
  static const ReverseIndex reverse = [] {
    ReverseIndex r(index::gb18030, {}, bytes_of);
    for (const FormerMapping& former : former_private_use) r.add(former.code_point, former.bytes);
    return r;
  }();
  return reverse;
}

Stop encode(std::string_view text, std::string& out, bool gbk) {
  const ReverseIndex& two_bytes = two_byte_area();
  return encode_scalars(text, out, [gbk, &two_bytes](char32_t cp, char*& cursor) {
    // 0xA3A0 decodes to U+3000 as deployed content needs, so U+E5E5 has no bytes left.
    if (cp == 0xE5E5) return false;
    if (gbk && cp == 0x20AC) {
      *cursor++ = static_cast<char>(0x80);
      return true;
    }
    if (std::uint16_t bytes = two_bytes.bytes(cp)) {
      put_bytes(cursor, bytes);
      return true;
    }
    if (gbk) return false;
    std::uint32_t pointer = ranges_pointer(cp);
    cursor[0] = static_cast<char>(pointer / 12600 + 0x81);
    cursor[1] = static_cast<char>(pointer % 12600 / 1260 + 0x30);
    cursor[2] = static_cast<char>(pointer % 1260 / 10 + 0x81);
    cursor[3] = static_cast<char>(pointer % 10 + 0x30);
    cursor += 4;
    return true;
  });
}

// One sequence from a byte 0x80 or above.
std::size_t decode_sequence(const Utf8Index& forms, const unsigned char* s, std::size_t left,
                            DecodeOutput& output) {
  unsigned b1 = s[0];
  if (b1 == 0x80) {
    output.put(char32_t{0x20AC});
    return 1;
  }
  if (b1 == 0xFF) {
    output.fail();
    return 1;
  }
  // A sequence cut by the end of the input is one error.
  if (left == 1) {
    output.fail();
    return left;
  }
  unsigned b2 = s[1];
  if (b2 >= 0x30 && b2 <= 0x39) {
    if (left == 2) {
      output.fail();
      return left;
    }
    unsigned b3 = s[2];
    bool third_ok = b3 >= 0x81 && b3 <= 0xFE;
    if (left == 3 && third_ok) {
      output.fail();
      return left;
    }
    if (!third_ok || s[3] < 0x30 || s[3] > 0x39) {
      // Only the first byte is consumed: the second starts the next sequence.
      output.fail();
      return 1;
    }
    char32_t cp = ranges_code_point(four_byte_pointer(b1, b2, b3, s[3]));
    if (cp != 0) {
      output.put(cp);
    } else {
      output.fail();
    }
    return 4;
  }
  // Bitwise, so that the test costs no branch on the unpredictable trail byte.
  if ((b2 - 0x40 <= 0xFE - 0x40) & (b2 != 0x7F)) {
    std::size_t pointer = (b1 - 0x81) * 190 + (b2 - 0x40 - std::size_t{b2 > 0x7F});
    if (output.put(forms.at(pointer))) return 2;
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return b2 < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_gb18030(std::string_view bytes, std::string& out) {
  static const Utf8Index forms(index::gb18030);
  return decode_sequences(bytes, out,
                          [](const unsigned char* s, std::size_t left, DecodeOutput& output) {
                            return decode_sequence(forms, s, left, output);
                          });
}

Stop encode_gb18030(std::string_view text, std::string& out) {
  return encode(text, out, false);
}

Stop encode_gbk(std::string_view text, std::string& out) {
  return encode(text, out, true);
}

}  // namespace kelu::encoding::detail
