#pragma once

// The shared layer of the codecs: the entry points of each family.
// Decoders decode their whole input as the final chunk, append UTF-8 to out and return true
// when some malformed input became U+FFFD. Encoders take valid UTF-8, append bytes to out and
// stop at the first code point they cannot represent, which they return.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/detail/indexes.h"
#include "encoding/encoding.h"
#include "encoding/unicode.h"

namespace kelu::encoding::detail {

inline constexpr char32_t replacement_character = 0xFFFD;

// The East Asian codecs read valid UTF-8 under this name.
inline char32_t next_scalar(std::string_view text, std::size_t& pos) {
  return next_code_point(text, pos);
}

using Stop = std::optional<Unmappable>;

// UTF-8, UTF-16, replacement, x-user-defined.
bool decode_utf8(std::string_view bytes, std::string& out);
Stop encode_utf8(std::string_view text, std::string& out);
bool decode_utf16(std::string_view bytes, bool big_endian, std::string& out);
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
