#include "encoding/detector/east_asian.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "encoding/encoding.h"

namespace kelu::encoding::detector {
namespace {

constexpr std::string_view japanese = "日本語のテキストです。東京は日本の首都です。";
constexpr std::string_view korean = "한국어 텍스트입니다. 서울은 한국의 수도입니다.";
constexpr std::string_view chinese = "中文文本。北京是中国的首都。繁體字：臺灣。";

// Text each encoding can write, with ASCII between, then a few bytes changed at random: the
// walk must find an illegal sequence exactly where the encoding's own decoder does.
TEST(EastAsianProbe, IsLegalExactlyWhenTheDecoderFindsNoError) {
  std::mt19937 random(11);
  for (Encoding e : east_asian_encodings()) {
    std::string text;
    for (std::string_view piece : {japanese, korean, chinese}) {
      Encoded encoded = encode(e, piece);
      text += encoded.bytes + " ascii 123 ";
    }
    int legal = 0;
    for (int round = 0; round < 2000; ++round) {
      std::string bytes = text;
      for (int k = 0; k < 1 + round % 3; ++k) {
        bytes[random() % bytes.size()] =
            static_cast<char>(round % 2 ? random() : 0x80 + random() % 128);
      }
      EastAsianProbe probe(e);
      probe.run(bytes);
      ASSERT_EQ(probe.legal(), !decode(e, bytes).had_errors)
          << canonical_name(e) << " round " << round;
      legal += probe.legal();
    }
    EXPECT_GT(legal, 0) << canonical_name(e);
  }
}

TEST(EastAsianProbe, StopsAtACutSequenceAndAtTheEnd) {
  std::string sjis = encode(Encoding::shift_jis, japanese).bytes;
  EastAsianProbe whole(Encoding::shift_jis);
  whole.run(sjis);
  EXPECT_TRUE(whole.legal());
  EXPECT_TRUE(whole.best().has_value());

  EastAsianProbe cut(Encoding::shift_jis);
  cut.run(sjis.substr(0, sjis.size() - 1));  // the last character's lead byte alone
  EXPECT_FALSE(cut.legal());
  EXPECT_FALSE(cut.best().has_value());

  EastAsianProbe ascii(Encoding::shift_jis);
  ascii.run("plain text");
  EXPECT_TRUE(ascii.legal());
  EXPECT_FALSE(ascii.best().has_value());  // nothing to score
}

// Blocks that end just after a byte below 0x30, walked apart and merged, score as one walk.
TEST(EastAsianProbe, BlocksWalkedApartAndMergedScoreAsOneWalk) {
  for (Encoding e : east_asian_encodings()) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += encode(e, i % 2 ? japanese : chinese).bytes + "\n";
    EastAsianProbe whole(e);
    whole.run(text);
    EastAsianProbe merged(e);
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start + text.size() / 7);
      end = end == std::string::npos ? text.size() : end + 1;
      EastAsianProbe block(e);
      block.run(std::string_view(text).substr(start, end - start));
      merged.merge(block);
      start = end;
    }
    ASSERT_EQ(merged.legal(), whole.legal()) << canonical_name(e);
    auto a = merged.best(), b = whole.best();
    ASSERT_EQ(a.has_value(), b.has_value()) << canonical_name(e);
    if (a) {
      EXPECT_EQ(a->non_ascii_score, b->non_ascii_score) << canonical_name(e);
      EXPECT_STREQ(a->language, b->language);
    }
  }
}

}  // namespace
}  // namespace kelu::encoding::detector
