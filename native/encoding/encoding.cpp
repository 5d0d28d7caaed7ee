#include "encoding/encoding.h"

#include "encoding/detail/codec.h"

// Dispatch from an encoding to its family's decoder and encoder.
namespace kelu::encoding {
namespace {

bool decode_into(Encoding encoding, std::string_view bytes, std::string& out) {
  using namespace detail;
  if (const index::Table* table = single_byte_index(encoding)) {
    return decode_single_byte(*table, bytes, out);
  }
  switch (encoding) {
    case Encoding::utf8:
      return decode_utf8(bytes, out);
    case Encoding::gbk:
    case Encoding::gb18030:
      return decode_gb18030(bytes, out);
    case Encoding::big5:
      return decode_big5(bytes, out);
    case Encoding::euc_jp:
      return decode_euc_jp(bytes, out);
    case Encoding::iso_2022_jp:
      return decode_iso_2022_jp(bytes, out);
    case Encoding::shift_jis:
      return decode_shift_jis(bytes, out);
    case Encoding::euc_kr:
      return decode_euc_kr(bytes, out);
    case Encoding::replacement:
      return decode_replacement(bytes, out);
    case Encoding::utf16be:
      return encoding::decode_utf16(bytes, std::endian::big, OddFinalByte::replace, out);
    case Encoding::utf16le:
      return encoding::decode_utf16(bytes, std::endian::little, OddFinalByte::replace, out);
    case Encoding::x_user_defined:
      return decode_x_user_defined(bytes, out);
    default:
      return false;  // the single-byte encodings, handled above
  }
}

detail::Stop encode_into(Encoding encoding, std::string_view text, std::string& out) {
  using namespace detail;
  if (const index::Table* table = single_byte_index(encoding)) {
    return encode_single_byte(*table, text, out);
  }
  switch (encoding) {
    case Encoding::utf8:
      return encode_utf8(text, out);
    case Encoding::gbk:
      return encode_gbk(text, out);
    case Encoding::gb18030:
      return encode_gb18030(text, out);
    case Encoding::big5:
      return encode_big5(text, out);
    case Encoding::euc_jp:
      return encode_euc_jp(text, out);
    case Encoding::iso_2022_jp:
      return encode_iso_2022_jp(text, out);
    case Encoding::shift_jis:
      return encode_shift_jis(text, out);
    case Encoding::euc_kr:
      return encode_euc_kr(text, out);
    case Encoding::x_user_defined:
      return encode_x_user_defined(text, out);
    default:
      return std::nullopt;  // no encoder: callers check has_encoder first
  }
}

}  // namespace

Decoded decode(Encoding encoding, std::string_view bytes) {
  Decoded result;
  result.had_errors = decode_into(encoding, bytes, result.text);
  return result;
}

bool has_encoder(Encoding encoding) {
  return encoding != Encoding::replacement && encoding != Encoding::utf16be &&
         encoding != Encoding::utf16le;
}

Encoded encode(Encoding encoding, std::string_view text) {
  Encoded result;
  result.unmappable = encode_into(encoding, text, result.bytes);
  return result;
}

}  // namespace kelu::encoding
