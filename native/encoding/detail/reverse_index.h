#pragma once

// Code point to pointer lookups over a multi-byte index, for the encoders. A BMP code point is
// one array read; the few supplementary ones of an index are found by binary search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "encoding/detail/indexes.h"

namespace kelu::encoding::detail {

class ReverseIndex {
 public:
  struct Rules {
    // Pointers in [skip_begin, skip_end) are never answered.
    std::size_t skip_begin = 0;
    std::size_t skip_end = 0;
    // BMP code points answered with their last pointer instead of their first.
    bool (*wants_last)(char32_t code_point) = nullptr;
  };

  ReverseIndex(const index::Table& table, Rules rules);

  std::optional<std::size_t> pointer(char32_t code_point) const {
    if (code_point < 0x10000) {
      std::uint16_t slot = bmp_[code_point];
      if (slot == 0) return std::nullopt;
      return slot - 1u;
    }
    return supplementary_pointer(code_point);
  }

 private:
  std::optional<std::size_t> supplementary_pointer(char32_t code_point) const;

  std::vector<std::uint16_t> bmp_;                                 // 1 + pointer, 0 for none
  std::vector<std::pair<char32_t, std::uint16_t>> supplementary_;  // sorted by code point
};

}  // namespace kelu::encoding::detail
