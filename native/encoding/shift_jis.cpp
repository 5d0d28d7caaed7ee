#include "encoding/detail/jis0208.h"

// Shift_JIS as Windows writes it: JIS X 0208 with the NEC and IBM extensions, half-width
// katakana in single bytes, and the user-defined area decoded to private use.
namespace kelu::encoding::detail {
namespace {

// The NEC-selected copy of the IBM extensions; the encoder uses the IBM rows instead.
constexpr std::size_t nec_selected_begin = 8272;
constexpr std::size_t nec_selected_end = 8836;

// The user-defined area, decoded to U+E000 onward.
constexpr std::size_t user_defined_begin = 8836;
constexpr std::size_t user_defined_end = 10716;

std::uint16_t bytes_of(std::size_t pointer) {
  std::size_t lead = pointer / 188;
  std::size_t trail = pointer % 188;
  return static_cast<std::uint16_t>((lead + (lead < 0x1F ? 0x81 : 0xC1)) << 8 |
                                    (trail + (trail < 0x3F ? 0x40 : 0x41)));
}

std::size_t decode_sequence(const Utf8Index& forms, const unsigned char* s, std::size_t left,
                            DecodeOutput& output) {
  unsigned lead = s[0];
  if (lead == 0x80) {
    output.put(char32_t{0x80});
    return 1;
  }
  if (lead >= 0xA1 && lead <= 0xDF) {
    output.put(char32_t{0xFF61 - 0xA1 + lead});
    return 1;
  }
  if (lead == 0xA0 || lead > 0xFC || left == 1) {
    output.fail();
    return 1;
  }
  unsigned trail = s[1];
  // Bitwise, so that the test costs no branch on the unpredictable trail byte.
  if ((trail - 0x40 <= 0xFC - 0x40) & (trail != 0x7F)) {
    std::size_t pointer =
        // Offsets computed, not chosen, so that they cost no branch either.
        (lead - 0x81 - 0x40 * std::size_t{lead > 0xA0}) * 188 +
        (trail - 0x40 - std::size_t{trail > 0x7F});
    if (output.put(forms.at(pointer))) return 2;
    if (pointer >= user_defined_begin && pointer < user_defined_end) {
      output.put(static_cast<char32_t>(0xE000 - user_defined_begin + pointer));
      return 2;
    }
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return trail < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_shift_jis(std::string_view bytes, std::string& out) {
  const Utf8Index& forms = jis0208_forms();
  return decode_sequences(bytes, out,
                          [&forms](const unsigned char* s, std::size_t left, DecodeOutput& output) {
                            return decode_sequence(forms, s, left, output);
                          });
}

Stop encode_shift_jis(std::string_view text, std::string& out) {
  static const ReverseIndex reverse(index::jis0208, {nec_selected_begin, nec_selected_end},
                                    bytes_of);
  return encode_scalars(text, out, [](char32_t cp, char*& cursor) {
    if (cp == 0x80 || cp == 0xA5 || cp == 0x203E) {
      *cursor++ = static_cast<char>(cp == 0x80 ? 0x80 : cp == 0xA5 ? 0x5C : 0x7E);
      return true;
    }
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
      *cursor++ = static_cast<char>(cp - 0xFF61 + 0xA1);
      return true;
    }
    std::uint16_t bytes = reverse.bytes(cp == 0x2212 ? 0xFF0D : cp);
    if (bytes == 0) return false;
    put_bytes(cursor, bytes);
    return true;
  });
}

}  // namespace kelu::encoding::detail
