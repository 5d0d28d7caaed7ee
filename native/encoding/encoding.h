#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu::encoding {

// The 40 encodings of the WHATWG Encoding Standard, in the standard's order.
enum class Encoding : std::uint8_t {
  utf8,
  ibm866,
  iso_8859_2,
  iso_8859_3,
  iso_8859_4,
  iso_8859_5,
  iso_8859_6,
  iso_8859_7,
  iso_8859_8,
  iso_8859_8_i,
  iso_8859_10,
  iso_8859_13,
  iso_8859_14,
  iso_8859_15,
  iso_8859_16,
  koi8_r,
  koi8_u,
  macintosh,
  windows_874,
  windows_1250,
  windows_1251,
  windows_1252,
  windows_1253,
  windows_1254,
  windows_1255,
  windows_1256,
  windows_1257,
  windows_1258,
  x_mac_cyrillic,
  gbk,
  gb18030,
  big5,
  euc_jp,
  iso_2022_jp,
  shift_jis,
  euc_kr,
  replacement,
  utf16be,
  utf16le,
  x_user_defined,
};
inline constexpr std::size_t encoding_count = 40;

// The standard's "get an encoding": ASCII white space stripped at both ends, ASCII case
// ignored, then the label table. Nothing when the label is unknown.
std::optional<Encoding> get_encoding(std::string_view label);

// The canonical name exactly as the standard spells it ("windows-1252", "Shift_JIS", ...).
std::string_view canonical_name(Encoding encoding);

struct Decoded {
  std::string text;         // UTF-8
  bool had_errors = false;  // some malformed input became U+FFFD
};

// Decodes the whole input as the final chunk. No byte-order mark is looked at or removed.
Decoded decode(Encoding encoding, std::string_view bytes);

// The bytes as they are when valid, else decoded as UTF-8: each maximal ill-formed
// subsequence becomes U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// The first code point the encoder cannot represent, and its byte offset in the UTF-8 input.
struct Unmappable {
  char32_t code_point = 0;
  std::size_t offset = 0;
};

struct Encoded {
  std::string bytes;                     // what was produced before any stop
  std::optional<Unmappable> unmappable;  // set when encoding stopped
};

// What a UTF-16 decoder makes of an odd byte at the end: the standard's decoder replaces it
// (with a high surrogate just before it, one U+FFFD for both); the text layer's reading pads it
// with a zero byte and decodes the unit so made.
enum class OddFinalByte : std::uint8_t { replace, pad_with_zero };

// UTF-16 in the given byte order, appended to out as UTF-8: surrogate pairs joined, every lone
// surrogate replaced by U+FFFD. No byte-order mark is looked at or removed. True when something
// was replaced or an odd byte ended the input, whatever the policy for it.
bool decode_utf16(std::string_view bytes, std::endian order, OddFinalByte odd, std::string& out);

// Whether the standard gives this encoding an encoder (replacement, UTF-16BE and UTF-16LE
// have none).
bool has_encoder(Encoding encoding);

// Encodes a whole UTF-8 text (valid UTF-8 is a precondition) in the mode without replacement:
// stops at the first code point the encoding cannot represent. No numeric character
// references are ever produced. Must only be called when has_encoder(encoding).
Encoded encode(Encoding encoding, std::string_view utf8_text);

// Guesses the legacy (non-UTF-8) encoding of data from all of it: the likeliest of the
// single-byte and East Asian encodings under language models of the text they would decode
// to. Never UTF-8 or UTF-16; windows-1252 when nothing else fits better, or when the data is
// seven-bit (unless it is ISO-2022-JP).
Encoding guess_legacy(std::string_view bytes);

// Whether seven-bit data is ISO-2022-JP text, which is valid UTF-8 too: it shifts out of ASCII
// with one of the encoding's escape sequences (ESC $ @, ESC $ B, ESC ( J; ESC ( B shifts back)
// and decodes without error. Other escapes (a terminal's colour codes, ESC [) are no
// ISO-2022-JP.
bool is_iso_2022_jp_text(std::string_view bytes);

}  // namespace kelu::encoding
