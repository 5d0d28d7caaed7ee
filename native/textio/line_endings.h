#pragma once

// Line-ending statistics and conversions between a file's line ends and LF.

#include <cstdint>
#include <string>
#include <string_view>

#include "textio/records.h"

namespace kelu::textio {

struct LineEndingCounts {
  std::uint64_t lf = 0;    // LF not preceded by CR
  std::uint64_t crlf = 0;  // CR LF, counted once
  std::uint64_t cr = 0;    // CR not followed by LF
  std::uint64_t breaks() const { return lf + crlf + cr; }
};

// One pass over the text.
LineEndingCounts count_line_endings(std::string_view text);

// No break at all gives crlf; lf wins every tie it is part of, crlf wins a tie with cr.
Eol dominant_eol(const LineEndingCounts& counts);
// More than one kind of break occurs.
bool mixed_eol(const LineEndingCounts& counts);

// CR LF, then every remaining CR, become LF. A text without CR comes back as it is; otherwise
// the text is rewritten in its own buffer (it only shrinks), so no second copy is made.
std::string normalize_to_lf(std::string text);
// The same on size bytes at data, in place; answers the new size.
std::size_t normalize_to_lf(char* data, std::size_t size);

// The size of an LF-only text once its line ends are written as `eol`.
std::size_t size_with_eol(std::string_view lf_text, Eol eol);

// Writes an LF-only text at dest with every LF written as the line break of `eol`; dest must
// hold size_with_eol bytes (twice the text's size always suffices). Returns the end.
char* copy_with_eol(std::string_view lf_text, Eol eol, char* dest);

// Appends an LF-only text to out, converted as above; out grows once, to its final size.
void append_with_eol(std::string_view lf_text, Eol eol, std::string& out);

}  // namespace kelu::textio
