#include "textio/encoding_names.h"

#include <string>

#include "base/white_space.h"

namespace kelu::textio {

namespace {

std::optional<EncodingKind> quick_match(std::string_view trimmed) {
  std::string normalised(trimmed);
  for (char& c : normalised) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  if (normalised == "utf8" || normalised == "utf-8") return EncodingKind{EncodingKind::Utf8};
  if (normalised == "utf-16" || normalised == "utf-16le")
    return EncodingKind{EncodingKind::Utf16Le};
  if (normalised == "utf-16be") return EncodingKind{EncodingKind::Utf16Be};
  if (normalised == "latin1" || normalised == "latin-1" || normalised == "iso8859-1" ||
      normalised == "iso-8859-1")
    return EncodingKind{EncodingKind::Latin1};
  return std::nullopt;
}

}  // namespace

std::optional<EncodingKind> parse_encoding_name(std::string_view name) {
  std::string_view trimmed = base::trim_white_space(name);
  if (auto kind = quick_match(trimmed)) return kind;
  auto found = encoding::get_encoding(trimmed);
  if (!found) return std::nullopt;
  switch (*found) {
    case encoding::Encoding::utf8:
      return EncodingKind{EncodingKind::Utf8};
    case encoding::Encoding::utf16le:
      return EncodingKind{EncodingKind::Utf16Le};
    case encoding::Encoding::utf16be:
      return EncodingKind{EncodingKind::Utf16Be};
    case encoding::Encoding::replacement:
    case encoding::Encoding::x_user_defined:
      return std::nullopt;
    default:
      return EncodingKind{EncodingKind::Other, *found};
  }
}

std::string_view reported_name(const EncodingKind& kind) {
  switch (kind.kind) {
    case EncodingKind::Utf8:
      return "UTF-8";
    case EncodingKind::Utf16Le:
      return "UTF-16LE";
    case EncodingKind::Utf16Be:
      return "UTF-16BE";
    case EncodingKind::Latin1:
      return "ISO-8859-1";
    case EncodingKind::Other:
      break;
  }
  return encoding::canonical_name(kind.other);
}

std::string_view byte_order_mark(const EncodingKind& kind) {
  switch (kind.kind) {
    case EncodingKind::Utf8:
      return "\xEF\xBB\xBF";
    case EncodingKind::Utf16Le:
      return "\xFF\xFE";
    case EncodingKind::Utf16Be:
      return "\xFE\xFF";
    default:
      return {};
  }
}

AppError unknown_encoding_error(std::string_view name) {
  return {.code = "encoding", .message = "Encodage inconnu : " + std::string(name)};
}

}  // namespace kelu::textio
