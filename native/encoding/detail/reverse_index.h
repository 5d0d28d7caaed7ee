#pragma once

// Code point to bytes, for the double-byte encoders: the two bytes an encoder writes for each
// code point of its index, worked out once from the pointers. A BMP code point is one array
// read; the few supplementary ones of an index are found by binary search.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "encoding/detail/indexes.h"

namespace kelu::encoding::detail {

class ReverseIndex {
 public:
  struct Rules {
    // Pointers in [skip_begin, skip_end) are never written.
    std::size_t skip_begin = 0;
    std::size_t skip_end = 0;
    // BMP code points written with their last pointer instead of their first.
    bool (*wants_last)(char32_t code_point) = nullptr;
  };
  // The two bytes of a pointer, lead byte high; never 0.
  using Bytes = std::uint16_t (*)(std::size_t pointer);

  ReverseIndex(const index::Table& table, Rules rules, Bytes bytes_of);

  // Also writes a BMP code point as these two bytes.
  void add(char32_t code_point, std::uint16_t bytes) { bmp_[code_point] = bytes; }

  // The two bytes of a code point, lead byte high, or 0 when the index does not have it.
  std::uint16_t bytes(char32_t code_point) const {
    return code_point < 0x10000 ? bmp_[code_point] : supplementary_bytes(code_point);
  }

 private:
  std::uint16_t supplementary_bytes(char32_t code_point) const;

  std::vector<std::uint16_t> bmp_;
  std::vector<std::pair<char32_t, std::uint16_t>> supplementary_;  // sorted by code point
};

}  // namespace kelu::encoding::detail
