#include "encoding/detail/jis0208.h"
#include "encoding/detail/multibyte.h"

// EUC-JP: JIS X 0208 in two bytes, half-width katakana after 0x8E, JIS X 0212 after 0x8F
// (decoded only).
namespace kelu::encoding::detail {
namespace {

bool in_a1_fe(unsigned byte) {
  return byte >= 0xA1 && byte <= 0xFE;
}

std::size_t decode_sequence(const unsigned char* s, std::size_t left, DecodeOutput& output) {
  unsigned lead = s[0];
  if (lead != 0x8E && lead != 0x8F && !in_a1_fe(lead)) {
    output.fail();
    return 1;
  }
  if (left == 1) {
    output.fail();
    return 1;
  }
  unsigned second = s[1];
  if (lead == 0x8E && second >= 0xA1 && second <= 0xDF) {
    output.put(0xFF61 - 0xA1 + second);
    return 2;
  }
  if (lead == 0x8F && in_a1_fe(second)) {
    // A JIS X 0212 character: 0x8F and two bytes of the row and cell.
    if (left == 2) {
      output.fail();
      return 2;
    }
    unsigned third = s[2];
    if (in_a1_fe(third)) {
      if (char32_t cp = index::jis0212.at((second - 0xA1) * 94 + (third - 0xA1))) {
        output.put(cp);
        return 3;
      }
    }
    output.fail();
    return third < 0x80 ? 2 : 3;
  }
  if (in_a1_fe(lead) && in_a1_fe(second)) {
    if (char32_t cp = index::jis0208.at((lead - 0xA1) * 94 + (second - 0xA1))) {
      output.put(cp);
      return 2;
    }
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return second < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_euc_jp(std::string_view bytes, std::string& out) {
  return decode_sequences(bytes, out, decode_sequence);
}

Stop encode_euc_jp(std::string_view text, std::string& out) {
  return encode_scalars(text, out, [](char32_t cp, Sink& sink) {
    if (cp == 0xA5 || cp == 0x203E) {
      sink.put_byte(cp == 0xA5 ? 0x5C : 0x7E);
      return true;
    }
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
      put_pair(sink, 0x8E, cp - 0xFF61 + 0xA1);
      return true;
    }
    std::optional<std::size_t> pointer = jis0208_pointer(cp == 0x2212 ? 0xFF0D : cp);
    if (!pointer) return false;
    put_pair(sink, *pointer / 94 + 0xA1, *pointer % 94 + 0xA1);
    return true;
  });
}

}  // namespace kelu::encoding::detail
