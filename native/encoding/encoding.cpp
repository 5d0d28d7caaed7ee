#include "encoding/encoding.h"

#include "encoding/detail/codec.h"

// Dispatch from an encoding to its family's decoder and encoder.
namespace kelu::encoding {
namespace {

// The index of a single-byte encoding, or nullptr for the other encodings.
const index::Table* single_byte_index(Encoding encoding) {
  switch (encoding) {
    case Encoding::ibm866:
      return &index::ibm866;
    case Encoding::iso_8859_2:
      return &index::iso_8859_2;
    case Encoding::iso_8859_3:
      return &index::iso_8859_3;
    case Encoding::iso_8859_4:
      return &index::iso_8859_4;
    case Encoding::iso_8859_5:
      return &index::iso_8859_5;
    case Encoding::iso_8859_6:
      return &index::iso_8859_6;
    case Encoding::iso_8859_7:
      return &index::iso_8859_7;
    case Encoding::iso_8859_8:
    case Encoding::iso_8859_8_i:
      return &index::iso_8859_8;
    case Encoding::iso_8859_10:
      return &index::iso_8859_10;
    case Encoding::iso_8859_13:
      return &index::iso_8859_13;
    case Encoding::iso_8859_14:
      return &index::iso_8859_14;
    case Encoding::iso_8859_15:
      return &index::iso_8859_15;
    case Encoding::iso_8859_16:
      return &index::iso_8859_16;
    case Encoding::koi8_r:
      return &index::koi8_r;
    case Encoding::koi8_u:
      return &index::koi8_u;
    case Encoding::macintosh:
      return &index::macintosh;
    case Encoding::windows_874:
      return &index::windows_874;
    case Encoding::windows_1250:
      return &index::windows_1250;
    case Encoding::windows_1251:
      return &index::windows_1251;
    case Encoding::windows_1252:
      return &index::windows_1252;
    case Encoding::windows_1253:
      return &index::windows_1253;
    case Encoding::windows_1254:
      return &index::windows_1254;
    case Encoding::windows_1255:
      return &index::windows_1255;
    case Encoding::windows_1256:
      return &index::windows_1256;
    case Encoding::windows_1257:
      return &index::windows_1257;
    case Encoding::windows_1258:
      return &index::windows_1258;
    case Encoding::x_mac_cyrillic:
      return &index::x_mac_cyrillic;
    default:
      return nullptr;
  }
}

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
      return decode_utf16(bytes, true, out);
    case Encoding::utf16le:
      return decode_utf16(bytes, false, out);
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
