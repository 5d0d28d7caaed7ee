#include "encoding/detector/byte_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelu::encoding::detector {
namespace {

TEST(BytePairs, CountsEachPairAndEachByte) {
  BytePairs pairs;
  pairs.add("abab");
  BytePairs::Counts counts = pairs.counts();
  const std::vector<BytePairs::Entry>& entries = counts.entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].pair, 'a' * 256 + 'b');
  EXPECT_EQ(entries[0].count, 2u);
  EXPECT_EQ(entries[1].pair, 'b' * 256 + 'a');
  EXPECT_EQ(entries[1].count, 1u);
  EXPECT_EQ(counts.bytes['a'], 2u);  // the first byte counts though it ends no pair
  EXPECT_EQ(counts.bytes['b'], 2u);
}

TEST(BytePairs, AnyCutCountedInAnyOrderGivesTheSameTable) {
  std::mt19937 random(7);
  std::string data(100'000, '\0');
  for (char& c : data) c = static_cast<char>(random() % 7 == 0 ? random() : 'a' + random() % 3);
  BytePairs whole;
  whole.add(data);

  for (int round = 0; round < 5; ++round) {
    std::vector<std::size_t> cuts = {0, data.size()};
    for (int i = 0; i < 6; ++i) cuts.push_back(random() % data.size());
    std::sort(cuts.begin(), cuts.end());
    std::vector<BytePairs> blocks(cuts.size() - 1);
    for (std::size_t b = 0; b + 1 < cuts.size(); ++b) {
      std::string_view block = std::string_view(data).substr(cuts[b], cuts[b + 1] - cuts[b]);
      if (b == 0) {
        blocks[b].add(block);
      } else {
        blocks[b].add_after(static_cast<unsigned char>(data[cuts[b] - 1]), block);
      }
    }
    std::shuffle(blocks.begin(), blocks.end(), random);
    BytePairs merged;
    for (const BytePairs& block : blocks) merged.merge(block);
    BytePairs::Counts merged_counts = merged.counts(), whole_counts = whole.counts();
    ASSERT_EQ(merged_counts.bytes, whole_counts.bytes) << "round " << round;
    const auto& a = merged_counts.entries;
    const auto& b = whole_counts.entries;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].pair, b[i].pair);
      ASSERT_EQ(a[i].count, b[i].count);
    }
  }
}

}  // namespace
}  // namespace kelu::encoding::detector
