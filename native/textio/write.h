#pragma once

// Writing a text file: line ends, byte-order mark, encoding, atomic replacement.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "textio/records.h"

namespace kelu::textio {

using WriteTextResult = base::Expected<FileStat, AppError>;

// Brings every line break of `text` (UTF-8) to LF, applies `eol`, puts the byte-order mark in
// front for a Unicode encoding when `bom` is set, encodes, and replaces the file. Answers the
// file's new state. Every character is checked before the disk is touched; in UTF-8 the bytes go
// out as they are, in any other encoding an ill-formed sequence is refused as "unmappable".
WriteTextResult write_text_file(std::string_view path, std::string_view text,
                                std::string_view encoding, bool bom, Eol eol);

// "unmappable" for the character `ch` at byte `position` of `text`; its line is 1 + the line
// breaks before it (CR LF, CR and LF each count once, so any line ending gives the same line).
AppError unmappable_error(std::string_view text, std::size_t position, char32_t ch,
                          std::string_view encoding);

}  // namespace kelu::textio
