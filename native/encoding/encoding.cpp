#include "encoding/encoding.h"

#include "encoding/detail/codec.h"

// Not written yet: the label table and the dispatch to each family.
namespace kelu::encoding {

std::optional<Encoding> get_encoding(std::string_view label) {
  if (label == "utf-8") return Encoding::utf8;
  return std::nullopt;
}

std::string_view canonical_name(Encoding) {
  return "UTF-8";
}

Decoded decode(Encoding, std::string_view bytes) {
  Decoded result;
  result.had_errors = detail::decode_utf8(bytes, result.text);
  return result;
}

bool has_encoder(Encoding) {
  return true;
}

Encoded encode(Encoding, std::string_view text) {
  Encoded result;
  result.unmappable = detail::encode_utf8(text, result.bytes);
  return result;
}

Encoding guess_legacy(std::string_view) {
  return Encoding::windows_1252;
}

}  // namespace kelu::encoding
