#include "encoding/detail/jis0208.h"
#include "encoding/detail/multibyte.h"

// EUC-JP: JIS X 0208 in two bytes, half-width katakana after 0x8E, JIS X 0212 after 0x8F
// (decoded only).
namespace kelu::encoding::detail {
namespace {

bool in_a1_fe(unsigned byte) {
  return byte - 0xA1 <= 0xFE - 0xA1;
}

std::size_t decode_sequence(const Utf8Index& jis0208, const Utf8Index& jis0212,
                            const unsigned char* s, std::size_t left, DecodeOutput& output) {
  unsigned lead = s[0];
  if ((lead != 0x8E && lead != 0x8F && !in_a1_fe(lead)) || left == 1) {
    output.fail();
    return 1;
  }
  unsigned second = s[1];
  if ((in_a1_fe(lead) & in_a1_fe(second)) &&
      output.put(jis0208.at((lead - 0xA1) * 94 + (second - 0xA1)))) {
    return 2;
  }
  if (lead == 0x8E && second >= 0xA1 && second <= 0xDF) {
    output.put(char32_t{0xFF61 - 0xA1 + second});
    return 2;
  }
  if (lead == 0x8F && in_a1_fe(second)) {
    // A JIS X 0212 character: 0x8F and two bytes of the row and cell.
    if (left == 2) {
      output.fail();
      return 2;
    }
    unsigned third = s[2];
    if (in_a1_fe(third) && output.put(jis0212.at((second - 0xA1) * 94 + (third - 0xA1)))) {
      return 3;
    }
    output.fail();
    return third < 0x80 ? 2 : 3;
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return second < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_euc_jp(std::string_view bytes, std::string& out) {
  static const Utf8Index jis0212(index::jis0212);
  const Utf8Index& jis0208 = jis0208_forms();
  return decode_sequences(
      bytes, out, [&jis0208](const unsigned char* s, std::size_t left, DecodeOutput& output) {
        return decode_sequence(jis0208, jis0212, s, left, output);
      });
}

Stop encode_euc_jp(std::string_view text, std::string& out) {
  const ReverseIndex& row_cell = jis0208_row_cell();
  return encode_scalars(text, out, [&row_cell](char32_t cp, char*& cursor) {
    if (cp == 0xA5 || cp == 0x203E) {
      *cursor++ = static_cast<char>(cp == 0xA5 ? 0x5C : 0x7E);
      return true;
    }
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
      put_bytes(cursor, static_cast<std::uint16_t>(0x8E00 | (cp - 0xFF61 + 0xA1)));
      return true;
    }
    std::uint16_t bytes = row_cell.bytes(cp == 0x2212 ? 0xFF0D : cp);
    if (bytes == 0) return false;
    // EUC-JP sets the high bit of both.
    put_bytes(cursor, bytes | 0x8080);
    return true;
  });
}

}  // namespace kelu::encoding::detail
