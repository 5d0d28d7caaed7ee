#include "encoding/detail/multibyte.h"
#include "encoding/detail/reverse_index.h"

// EUC-KR as the web knows it: the whole of index EUC-KR (Unified Hangul Code included).
namespace kelu::encoding::detail {
namespace {

std::size_t decode_sequence(const unsigned char* s, std::size_t left, DecodeOutput& output) {
  unsigned lead = s[0];
  if (lead == 0x80 || lead == 0xFF || left == 1) {
    output.fail();
    return 1;
  }
  unsigned trail = s[1];
  if (trail >= 0x41 && trail <= 0xFE) {
    if (char32_t cp = index::euc_kr.at((lead - 0x81) * 190 + (trail - 0x41))) {
      output.put(cp);
      return 2;
    }
  }
  // An ASCII byte after a lead byte is read again on its own.
  output.fail();
  return trail < 0x80 ? 1 : 2;
}

}  // namespace

bool decode_euc_kr(std::string_view bytes, std::string& out) {
  return decode_sequences(bytes, out, decode_sequence);
}

Stop encode_euc_kr(std::string_view text, std::string& out) {
  static const ReverseIndex reverse(index::euc_kr, {});
  return encode_scalars(text, out, [](char32_t cp, Sink& sink) {
    std::optional<std::size_t> pointer = reverse.pointer(cp);
    if (!pointer) return false;
    put_pair(sink, *pointer / 190 + 0x81, *pointer % 190 + 0x41);
    return true;
  });
}

}  // namespace kelu::encoding::detail
