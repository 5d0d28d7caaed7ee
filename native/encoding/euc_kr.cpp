#include "encoding/detail/multibyte.h"
#include "encoding/detail/reverse_index.h"

// EUC-KR as the web knows it: the whole of index EUC-KR (Unified Hangul Code included).
namespace kelu::encoding::detail {
namespace {

std::uint16_t bytes_of(std::size_t pointer) {
  return static_cast<std::uint16_t>((pointer / 190 + 0x81) << 8 | (pointer % 190 + 0x41));
}

std::size_t decode_sequence(const Utf8Index& forms, const unsigned char* s, std::size_t left,
                            DecodeOutput& output) {
  unsigned lead = s[0];
  if (lead == 0x80 || lead == 0xFF || left == 1) {
    output.fail();
    return 1;
  }
  unsigned trail = s[1];
  if (trail - 0x41 <= 0xFE - 0x41 && output.put(forms.at((lead - 0x81) * 190 + (trail - 0x41)))) {
    return 2;
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return trail < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_euc_kr(std::string_view bytes, std::string& out) {
  static const Utf8Index forms(index::euc_kr);
  return decode_sequences(bytes, out,
                          [](const unsigned char* s, std::size_t left, DecodeOutput& output) {
                            return decode_sequence(forms, s, left, output);
                          });
}

Stop encode_euc_kr(std::string_view text, std::string& out) {
  static const ReverseIndex reverse(index::euc_kr, {}, bytes_of);
  return encode_scalars(text, out, [](char32_t cp, char*& cursor) {
    std::uint16_t bytes = reverse.bytes(cp);
    if (bytes == 0) return false;
    put_bytes(cursor, bytes);
    return true;
  });
}

}  // namespace kelu::encoding::detail
