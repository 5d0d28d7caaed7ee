#pragma once

// Encoding names as they cross the command boundary, and the kinds they resolve to.

#include <optional>
#include <string_view>

#include "encoding/encoding.h"
#include "textio/records.h"

namespace kelu::textio {

struct EncodingKind {
  enum Kind { Utf8, Utf16Le, Utf16Be, Latin1, Other };
  Kind kind = Utf8;
  // The WHATWG encoding, meaningful for Other only.
  encoding::Encoding other = encoding::Encoding::windows_1252;

  bool operator==(const EncodingKind&) const = default;
};

// Quick names first ("utf8", "utf-16", "latin1", ... case-insensitive, "_" as "-"), then the
// WHATWG label lookup on the trimmed name as given. Nothing for unknown names and for the
// "replacement" and "x-user-defined" encodings.
std::optional<EncodingKind> parse_encoding_name(std::string_view name);

// "UTF-8", "UTF-16LE", "UTF-16BE", "ISO-8859-1", or the WHATWG canonical name.
std::string_view reported_name(const EncodingKind& kind);

// EF BB BF, FF FE or FE FF for the three Unicode kinds; nothing for the others.
std::string_view byte_order_mark(const EncodingKind& kind);

// "encoding": "Encodage inconnu : NAME" with the name exactly as received.
AppError unknown_encoding_error(std::string_view name);

}  // namespace kelu::textio
