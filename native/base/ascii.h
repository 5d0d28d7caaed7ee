#pragma once

// Finding ASCII runs eight bytes at a time: most text in every encoding is mostly ASCII.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelu::base {

inline constexpr std::uint64_t high_bits = 0x8080808080808080ULL;

inline std::uint64_t load8(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The index (0-7) of the first byte with its high bit set, in memory order, of a word loaded
// with load8 and masked with high_bits; the mask must not be 0.
inline std::size_t first_high_byte(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(mask) / 8);
  } else {
    return static_cast<std::size_t>(std::countl_zero(mask) / 8);
  }
}

// The high bits of the eight bytes of a word loaded with load8, bit j for the byte at offset j.
inline unsigned high_bit_mask(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    // Each high bit, moved by the multiplication into the top byte at its own place.
    return static_cast<unsigned>(((word & high_bits) * 0x0002040810204081ULL) >> 56);
  } else {
    unsigned mask = 0;
    for (unsigned j = 0; j < 8; ++j) mask |= static_cast<unsigned>(word >> (63 - 8 * j)) & 1u << j;
    return mask;
  }
}

// How many bytes of a word loaded with load8 have their high bit set.
inline std::size_t high_byte_count(std::uint64_t word) {
  return static_cast<std::size_t>((((word & high_bits) >> 7) * 0x0101010101010101ULL) >> 56);
}

// How many bytes from p on, at most n, are ASCII.
inline std::size_t ascii_run(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t high = load8(p + i) & high_bits;
    if (high != 0) return i + first_high_byte(high);
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace kelu::base
