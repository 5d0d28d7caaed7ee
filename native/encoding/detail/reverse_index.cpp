#include "encoding/detail/reverse_index.h"

#include <algorithm>

namespace kelu::encoding::detail {

ReverseIndex::ReverseIndex(const index::Table& table, Rules rules, Bytes bytes_of)
    : bmp_(0x10000, 0) {
  for (std::size_t pointer = 0; pointer < table.size; ++pointer) {
    if (pointer >= rules.skip_begin && pointer < rules.skip_end) continue;
    char32_t cp = table.code_points[pointer];
    if (cp == 0) continue;
    std::uint16_t bytes = bytes_of(pointer);
    if (cp >= 0x10000) {
      supplementary_.emplace_back(cp, bytes);
    } else if (bmp_[cp] == 0 || (rules.wants_last != nullptr && rules.wants_last(cp))) {
      bmp_[cp] = bytes;
    }
  }
  // Pointers were met in increasing order, so the stable sort keeps each code point's first.
  std::stable_sort(supplementary_.begin(), supplementary_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  supplementary_.erase(std::unique(supplementary_.begin(), supplementary_.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       supplementary_.end());
}

std::uint16_t ReverseIndex::supplementary_bytes(char32_t code_point) const {
  auto it = std::lower_bound(supplementary_.begin(), supplementary_.end(), code_point,
                             [](const auto& entry, char32_t cp) { return entry.first < cp; });
  return it != supplementary_.end() && it->first == code_point ? it->second : 0;
}

}  // namespace kelu::encoding::detail
