#include <array>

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

std::uint16_t bytes_of(std::size_t pointer) {
  std::size_t trail = pointer % 157;
  return static_cast<std::uint16_t>((pointer / 157 + 0x81) << 8 |
                                    (trail + (trail < 0x3F ? 0x40 : 0x62)));
}

// What a trail byte's pointer part is counted from; 0 for a byte that is no trail.
constexpr std::array<unsigned char, 256> trail_offsets = [] {
  std::array<unsigned char, 256> offsets{};
  for (unsigned b = 0x40; b <= 0x7E; ++b) offsets[b] = 0x40;
  for (unsigned b = 0xA1; b <= 0xFE; ++b) offsets[b] = 0x62;
  return offsets;
}();

std::size_t decode_sequence(const Utf8Index& forms, const unsigned char* s, std::size_t left,
                            DecodeOutput& output) {
  unsigned lead = s[0];
  if (lead == 0x80 || lead == 0xFF || left == 1) {
    output.fail();
    return 1;
  }
  unsigned trail = s[1];
  // A table rather than two range tests, so the unpredictable trail byte costs no branch.
  if (unsigned offset = trail_offsets[trail]) {
    std::size_t pointer = (lead - 0x81) * 157 + (trail - offset);
    if (output.put(forms.at(pointer))) return 2;
    // Four pointers without an index entry stand for a letter followed by a combining mark.
    if (pointer == 1133 || pointer == 1135 || pointer == 1164 || pointer == 1166) {
      output.put(char32_t{pointer < 1164 ? 0x00CAu : 0x00EAu});
      output.put(char32_t{pointer == 1133 || pointer == 1164 ? 0x0304u : 0x030Cu});
      return 2;
    }
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return trail < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_big5(std::string_view bytes, std::string& out) {
  static const Utf8Index forms(index::big5);
  return decode_sequences(bytes, out,
                          [](const unsigned char* s, std::size_t left, DecodeOutput& output) {
                            return decode_sequence(forms, s, left, output);
                          });
}

Stop encode_big5(std::string_view text, std::string& out) {
  static const ReverseIndex reverse(index::big5, {0, first_encoded_pointer, wants_last_pointer},
                                    bytes_of);
  return encode_scalars(text, out, [](char32_t cp, char*& cursor) {
    std::uint16_t bytes = reverse.bytes(cp);
    if (bytes == 0) return false;
    put_bytes(cursor, bytes);
    return true;
  });
}

}  // namespace kelu::encoding::detail
