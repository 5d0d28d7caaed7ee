#include "textio/encode.h"

#include "base/utf8.h"

namespace kelu::textio {

void encode_utf16(std::string_view text, std::endian order, std::string& out) {
  // A UTF-8 text never has more UTF-16 units than bytes.
  const std::size_t base = out.size();
  out.resize(base + 2 * text.size());
  char* d = out.data() + base;
  const bool little = order == std::endian::little;
  auto put_unit = [&](char32_t unit) {
    char low = static_cast<char>(unit & 0xFF);
    char high = static_cast<char>(unit >> 8);
    *d++ = little ? low : high;
    *d++ = little ? high : low;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t cp = base::next_code_point(text, pos);
    if (cp < 0x10000) {
      put_unit(cp);
    } else {
      put_unit(0xD800 + ((cp - 0x10000) >> 10));
      put_unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  out.resize(static_cast<std::size_t>(d - out.data()));
}

std::optional<encoding::Unmappable> encode_latin1(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t start = pos;
    char32_t cp = base::next_code_point(text, pos);
    if (cp > 0xFF) return encoding::Unmappable{cp, start};
    out.push_back(static_cast<char>(cp));
  }
  return std::nullopt;
}

}  // namespace kelu::textio
