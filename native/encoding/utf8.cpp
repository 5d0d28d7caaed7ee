#include <cstddef>

#include "base/utf8.h"
#include "encoding/detail/codec.h"
#include "encoding/encoding.h"

// UTF-8 as the standard decodes it: every maximal ill-formed subsequence becomes one U+FFFD.
// Valid stretches are found first (by vector instructions where the processor has them) and
// copied whole, so valid input costs one validation pass and one copy.
namespace kelu::encoding::detail {
namespace {

constexpr bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// How many bytes, from p[0] which starts an ill-formed sequence, make its maximal subpart:
// the lead byte and the continuation bytes that were still acceptable.
std::size_t maximal_subpart(const unsigned char* p, std::size_t left) {
  base::Utf8Lead lead = base::utf8_lead(p[0]);
  if (lead.trail == 0 || left == 1) return 1;
  if (p[1] < lead.low || p[1] > lead.high) return 1;
  std::size_t k = 2;
  while (k <= lead.trail && k < left && is_continuation(p[k])) ++k;
  return k;
}

constexpr std::string_view replacement_utf8 = "\xEF\xBF\xBD";

}  // namespace

bool decode_utf8(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n);
  bool errors = false;
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t start = pos;
    pos += base::valid_utf8_prefix(bytes.substr(pos));
    out.append(bytes.data() + start, pos - start);
    if (pos < n) {
      pos += maximal_subpart(p + pos, n - pos);
      out.append(replacement_utf8);
      errors = true;
    }
  }
  return errors;
}

Stop encode_utf8(std::string_view text, std::string& out) {
  out.append(text);
  return std::nullopt;
}

}  // namespace kelu::encoding::detail

namespace kelu::encoding {

std::string to_valid_utf8(std::string_view bytes) {
  if (base::is_valid_utf8(bytes)) return std::string(bytes);
  return decode(Encoding::utf8, bytes).text;
}

}  // namespace kelu::encoding
