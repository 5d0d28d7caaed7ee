#pragma once

// Finding ASCII runs eight bytes at a time: most text in every encoding is mostly ASCII.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelu::encoding::detail {

inline constexpr std::uint64_t high_bits = 0x8080808080808080ULL;

inline std::uint64_t load8(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// How many bytes from p on, at most n, are ASCII.
inline std::size_t ascii_run(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t high = load8(p + i) & high_bits;
    if (high != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return i + static_cast<std::size_t>(std::countr_zero(high) / 8);
      } else {
        return i + static_cast<std::size_t>(std::countl_zero(high) / 8);
      }
    }
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace kelu::encoding::detail
