#include "encoding/detector/byte_pairs.h"

#include <cstddef>

namespace kelu::encoding::detector {

namespace {

void count_pairs(unsigned char before, std::string_view block, std::uint32_t* counts) {
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t n = block.size();
  std::uint32_t previous = before;
  // Two bytes a step: each count waits on the store of the one before only when they hit
  // the same pair, which repeated text does often.
  std::size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    std::uint32_t a = p[i];
    std::uint32_t b = p[i + 1];
    ++counts[previous << 8 | a];
    ++counts[a << 8 | b];
    previous = b;
  }
  if (i < n) ++counts[previous << 8 | p[i]];
}

}  // namespace

BytePairs::BytePairs() : counts_(256 * 256, 0) {}

void BytePairs::add(std::string_view block) {
  if (block.empty()) return;
  first_ = static_cast<unsigned char>(block[0]);
  add_after(static_cast<unsigned char>(block[0]), block.substr(1));
}

void BytePairs::add_after(unsigned char before, std::string_view block) {
  // The hot loop counts in 32 bits, a table half the size; a part of at most 2^31 bytes cannot
  // overflow them.
  constexpr std::size_t part = std::size_t{1} << 31;
  std::vector<std::uint32_t> part_counts(256 * 256);
  while (!block.empty()) {
    std::string_view piece = block.substr(0, part);
    count_pairs(before, piece, part_counts.data());
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      counts_[i] += part_counts[i];
      part_counts[i] = 0;
    }
    before = static_cast<unsigned char>(piece.back());
    block.remove_prefix(piece.size());
  }
}

void BytePairs::merge(const BytePairs& other) {
  for (std::size_t i = 0; i < counts_.size(); ++i) counts_[i] += other.counts_[i];
  if (other.first_ >= 0) first_ = other.first_;
}

std::vector<BytePairs::Entry> BytePairs::entries() const {
  std::vector<Entry> out;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    if (counts_[i] != 0) out.push_back({static_cast<std::uint16_t>(i), counts_[i]});
  }
  return out;
}

std::array<std::uint64_t, 256> BytePairs::bytes() const {
  std::array<std::uint64_t, 256> out{};
  for (std::size_t i = 0; i < counts_.size(); ++i) out[i & 0xFF] += counts_[i];
  if (first_ >= 0) ++out[static_cast<std::size_t>(first_)];
  return out;
}

}  // namespace kelu::encoding::detector
