#include "encoding/detail/reverse_index.h"

#include <algorithm>
#include <cstdlib>

namespace kelu::encoding::detail {

ReverseIndex::ReverseIndex(const index::Table& table, Rules rules) : bmp_(0x10000, 0) {
  // Every index's pointers fit the 16-bit slots; a larger one is a programming error.
  if (table.size >= 0xFFFF) std::abort();
  for (std::size_t pointer = 0; pointer < table.size; ++pointer) {
    if (pointer >= rules.skip_begin && pointer < rules.skip_end) continue;
    char32_t cp = table.code_points[pointer];
    if (cp == 0) continue;
    auto slot = static_cast<std::uint16_t>(pointer + 1);
    bool last = rules.wants_last != nullptr && rules.wants_last(cp);
    if (cp < 0x10000) {
      if (bmp_[cp] == 0 || last) bmp_[cp] = slot;
    } else {
      supplementary_.emplace_back(cp, slot);
    }
  }
  // Pointers were met in increasing order, so the stable sort keeps each code point's first.
  std::stable_sort(supplementary_.begin(), supplementary_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  supplementary_.erase(std::unique(supplementary_.begin(), supplementary_.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       supplementary_.end());
}

std::optional<std::size_t> ReverseIndex::supplementary_pointer(char32_t code_point) const {
  auto it = std::lower_bound(supplementary_.begin(), supplementary_.end(), code_point,
                             [](const auto& entry, char32_t cp) { return entry.first < cp; });
  if (it == supplementary_.end() || it->first != code_point) return std::nullopt;
  return it->second - 1u;
}

}  // namespace kelu::encoding::detail
