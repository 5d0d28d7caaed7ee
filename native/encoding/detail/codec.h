#pragma once

// The shared layer of the codecs: the entry points of each family.
// Decoders decode their whole input as the final chunk, append UTF-8 to out and return true
// when some malformed input became U+FFFD. Encoders take valid UTF-8, append bytes to out and
// stop at the first code point they cannot represent, which they return.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "encoding/detail/indexes.h"
#include "encoding/encoding.h"

namespace kelu::encoding::detail {

inline constexpr char32_t replacement_character = 0xFFFD;

// Reads the scalar value that starts at text[pos] of valid UTF-8 text and moves pos past it.
// The encoders' input is valid by precondition, so unlike next_code_point nothing is checked:
// this is the inner loop of every encoder.
inline char32_t next_scalar(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) {
    pos += 1;
    return lead;
  }
  if (lead < 0xE0) {
    char32_t cp = ((lead & 0x1F) << 6) | (byte(pos + 1) & 0x3F);
    pos += 2;
    return cp;
  }
  if (lead < 0xF0) {
    char32_t cp = ((lead & 0x0F) << 12) | ((byte(pos + 1) & 0x3F) << 6) | (byte(pos + 2) & 0x3F);
    pos += 3;
    return cp;
  }
  char32_t cp = ((lead & 0x07) << 18) | ((byte(pos + 1) & 0x3F) << 12) |
                ((byte(pos + 2) & 0x3F) << 6) | (byte(pos + 3) & 0x3F);
  pos += 4;
  return cp;
}

using Stop = std::optional<Unmappable>;

// UTF-8, UTF-16, replacement, x-user-defined.
bool decode_utf8(std::string_view bytes, std::string& out);
Stop encode_utf8(std::string_view text, std::string& out);
bool decode_replacement(std::string_view bytes, std::string& out);
bool decode_x_user_defined(std::string_view bytes, std::string& out);
Stop encode_x_user_defined(std::string_view text, std::string& out);

// The single-byte family, each encoding described by its index; single_byte_index gives the
// index of a member of the family, and nullptr for any other encoding.
const index::Table* single_byte_index(Encoding encoding);
bool decode_single_byte(const index::Table& table, std::string_view bytes, std::string& out);
Stop encode_single_byte(const index::Table& table, std::string_view text, std::string& out);

// The East Asian families. gbk decodes with the gb18030 decoder.
bool decode_gb18030(std::string_view bytes, std::string& out);
Stop encode_gb18030(std::string_view text, std::string& out);
Stop encode_gbk(std::string_view text, std::string& out);
bool decode_big5(std::string_view bytes, std::string& out);
Stop encode_big5(std::string_view text, std::string& out);
bool decode_euc_jp(std::string_view bytes, std::string& out);
Stop encode_euc_jp(std::string_view text, std::string& out);
bool decode_iso_2022_jp(std::string_view bytes, std::string& out);
Stop encode_iso_2022_jp(std::string_view text, std::string& out);
bool decode_shift_jis(std::string_view bytes, std::string& out);
Stop encode_shift_jis(std::string_view text, std::string& out);
bool decode_euc_kr(std::string_view bytes, std::string& out);
Stop encode_euc_kr(std::string_view text, std::string& out);

}  // namespace kelu::encoding::detail
