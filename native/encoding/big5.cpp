#include "encoding/detail/multibyte.h"
#include "encoding/detail/reverse_index.h"

// Big5 with the HKSCS extensions: decoded in full, never produced by the encoder.
namespace kelu::encoding::detail {
namespace {

// Pointers below lead byte 0xA1 are the HKSCS extensions.
constexpr std::size_t first_encoded_pointer = (0xA1 - 0x81) * 157;

// The code points whose usual bytes are the last of their several pointers.
bool wants_last_pointer(char32_t cp) {
  return cp == 0x2550 || cp == 0x255E || cp == 0x2561 || cp == 0x256A || cp == 0x5341 ||
         cp == 0x5345;
}

std::size_t decode_sequence(const unsigned char* s, std::size_t left, DecodeOutput& output) {
  unsigned lead = s[0];
  if (lead == 0x80 || lead == 0xFF) {
    output.fail();
    return 1;
  }
  if (left == 1) {
    output.fail();
    return 1;
  }
  unsigned trail = s[1];
  if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)) {
    std::size_t pointer = (lead - 0x81) * 157 + (trail - (trail < 0x7F ? 0x40 : 0x62));
    // Four pointers stand for a letter followed by a combining mark.
    if (pointer == 1133 || pointer == 1135 || pointer == 1164 || pointer == 1166) {
      output.put(pointer < 1164 ? 0x00CA : 0x00EA);
      output.put(pointer == 1133 || pointer == 1164 ? 0x0304 : 0x030C);
      return 2;
    }
    if (char32_t cp = index::big5.at(pointer)) {
      output.put(cp);
      return 2;
    }
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return trail < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_big5(std::string_view bytes, std::string& out) {
  return decode_sequences(bytes, out, decode_sequence);
}

Stop encode_big5(std::string_view text, std::string& out) {
  static const ReverseIndex reverse(index::big5, {0, first_encoded_pointer, wants_last_pointer});
  return encode_scalars(text, out, [](char32_t cp, Sink& sink) {
    std::optional<std::size_t> pointer = reverse.pointer(cp);
    if (!pointer) return false;
    std::size_t trail = *pointer % 157;
    put_pair(sink, *pointer / 157 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x62));
    return true;
  });
}

}  // namespace kelu::encoding::detail
