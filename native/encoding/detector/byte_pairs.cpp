#include "encoding/detector/byte_pairs.h"

#include <cstddef>
#include <limits>

namespace kelu::encoding::detector {

namespace {

constexpr std::uint64_t most_in_32_bits = std::numeric_limits<std::uint32_t>::max();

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
  // Counted in 32 bits, a table that stays in the cache; moved to 64 bits before a count
  // could overflow.
  while (!block.empty()) {
    if (in_32_bits_ == most_in_32_bits) spill();
    std::string_view part = block.substr(0, most_in_32_bits - in_32_bits_);
    count_pairs(before, part, counts_.data());
    in_32_bits_ += part.size();
    before = static_cast<unsigned char>(part.back());
    block.remove_prefix(part.size());
  }
}

void BytePairs::spill() {
  if (spilled_.empty()) spilled_.assign(counts_.size(), 0);
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    spilled_[i] += counts_[i];
    counts_[i] = 0;
  }
  in_32_bits_ = 0;
}

void BytePairs::merge(const BytePairs& other) {
  if (in_32_bits_ + other.in_32_bits_ > most_in_32_bits) spill();
  for (std::size_t i = 0; i < counts_.size(); ++i) counts_[i] += other.counts_[i];
  in_32_bits_ += other.in_32_bits_;
  if (!other.spilled_.empty()) {
    if (spilled_.empty()) spilled_.assign(counts_.size(), 0);
    for (std::size_t i = 0; i < spilled_.size(); ++i) spilled_[i] += other.spilled_[i];
  }
  if (other.first_ >= 0) first_ = other.first_;
}

BytePairs::Counts BytePairs::counts() const {
  Counts out{{}, {}};
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    std::uint64_t n = counts_[i] + (spilled_.empty() ? 0 : spilled_[i]);
    if (n == 0) continue;
    out.entries.push_back({static_cast<std::uint16_t>(i), n});
    out.bytes[i & 0xFF] += n;
  }
  if (first_ >= 0) ++out.bytes[static_cast<std::size_t>(first_)];
  return out;
}

}  // namespace kelu::encoding::detector
