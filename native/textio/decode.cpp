#include "textio/decode.h"

#include <algorithm>

#include "base/utf8.h"
#include "encoding/encoding.h"

namespace kelu::textio {

std::string decode_utf16_lossy(std::string_view bytes, std::endian order, bool& lossy) {
  std::string out;
  if (encoding::decode_utf16(bytes, order, encoding::OddFinalByte::pad_with_zero, out))
    lossy = true;
  return out;
}

std::string decode_latin1(std::string_view bytes) {
  const auto high = static_cast<std::size_t>(std::count_if(
      bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  std::string out(bytes.size() + high, '\0');
  char* d = out.data();
  for (char c : bytes) {
    d = base::put_utf8(d, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace kelu::textio
