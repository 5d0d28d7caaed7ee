#pragma once

// How often each byte follows each other byte in some data: all a single-byte model needs to
// score the data, whatever the number of models.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelu::encoding::detector {

class BytePairs {
 public:
  BytePairs();

  // Counts the pairs that end in block: add for the data's first block, add_after for a block
  // that follows other data (before is the last byte before it). Counts add up: any cut of the
  // data into blocks, counted in any order and merged, gives the same table.
  void add(std::string_view block);
  void add_after(unsigned char before, std::string_view block);
  void merge(const BytePairs& other);

  struct Entry {
    std::uint16_t pair;  // first byte * 256 + second byte
    std::uint64_t count;
  };
  struct Counts {
    std::vector<Entry> entries;            // in pair order, zeros left out
    std::array<std::uint64_t, 256> bytes;  // how often each byte occurs in the data
  };
  Counts counts() const;

 private:
  void spill();

  std::vector<std::uint32_t> counts_;   // the pairs counted since the last spill
  std::uint64_t in_32_bits_ = 0;        // how many those are
  std::vector<std::uint64_t> spilled_;  // the pairs counted before, once there are any
  int first_ = -1;                      // the data's first byte, which ends no pair
};

}  // namespace kelu::encoding::detector
