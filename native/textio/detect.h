#pragma once

// Telling what a file's bytes are when no encoding was asked for.

#include <optional>
#include <string_view>

#include "encoding/encoding.h"
#include "textio/encoding_names.h"

namespace kelu::textio {

// UTF-16 without a byte-order mark, judged on the zero bytes of the first 4,096 bytes:
// Utf16Le, Utf16Be or nothing. Little-endian is tried first.
std::optional<EncodingKind> sniff_utf16(std::string_view bytes);

// Binary when the first 8,192 bytes hold a NUL, or when more than 10 % of them are control
// bytes that text does not use (0x01-0x07, 0x0E-0x1A, 0x1C-0x1F).
bool looks_binary(std::string_view bytes);

// The detector's guess for data that is not UTF-8; always a WHATWG encoding.
encoding::Encoding guess_legacy_encoding(std::string_view bytes);

}  // namespace kelu::textio
