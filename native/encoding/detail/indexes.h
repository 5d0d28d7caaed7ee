#pragma once

// The standard's index tables, generated at build time from the pinned table data.
// Every table maps a pointer to a code point; 0 marks a pointer the index does not have
// (no index maps any pointer to U+0000).

#include <cstddef>
#include <cstdint>

namespace kelu::encoding::index {

struct Table {
  const char32_t* code_points;
  std::size_t size;
  char32_t at(std::size_t pointer) const { return pointer < size ? code_points[pointer] : 0; }
};

// Single-byte encodings: entry i is the code point of byte 0x80 + i.
extern const Table ibm866, iso_8859_2, iso_8859_3, iso_8859_4, iso_8859_5, iso_8859_6, iso_8859_7,
    iso_8859_8, iso_8859_10, iso_8859_13, iso_8859_14, iso_8859_15, iso_8859_16, koi8_r, koi8_u,
    macintosh, windows_874, windows_1250, windows_1251, windows_1252, windows_1253, windows_1254,
    windows_1255, windows_1256, windows_1257, windows_1258, x_mac_cyrillic;

// Multi-byte indexes.
extern const Table big5, euc_kr, gb18030, jis0208, jis0212, iso_2022_jp_katakana;

// The gb18030 ranges index: (pointer, code point) pairs sorted by pointer.
struct Range {
  std::uint32_t pointer;
  char32_t code_point;
};
extern const Range* const gb18030_ranges;
extern const std::size_t gb18030_ranges_size;

}  // namespace kelu::encoding::index
