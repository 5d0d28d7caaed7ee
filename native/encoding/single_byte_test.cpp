#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

TEST(SingleByte, DecodesThroughTheIndex) {
  struct Case {
    Encoding encoding;
    std::string bytes;
    std::string text;
    bool errors;
  } cases[] = {
      {Encoding::windows_1252, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC", false},
      {Encoding::windows_1252, "\x81", "\xC2\x81", false},
      {Encoding::windows_1253,
       "a\xAA"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       true},                                               // no code point
      {Encoding::iso_8859_8_i, "\xE0", "\xD7\x90", false},  // shares ISO-8859-8's index
      {Encoding::koi8_r, "\xC1", "\xD0\xB0", false},
      {Encoding::macintosh, "\xF0", "\xEF\xA3\xBF", false},  // the Apple logo, U+F8FF
  };
  for (const auto& c : cases) {
    Decoded d = decode(c.encoding, c.bytes);
    EXPECT_EQ(d.text, c.text) << canonical_name(c.encoding);
    EXPECT_EQ(d.had_errors, c.errors) << canonical_name(c.encoding);
  }
}

TEST(SingleByte, LongMixedInputDecodesLikeItsPieces) {
  std::string bytes, text;
  for (int i = 0; i < 5000; ++i) {
    bytes +=
        "Le th\xE9\xE2tre, l'\xE9t\xE9 \x93"
        "fran\xE7"
        "ais\x94 ";
    text +=
        "Le th\xC3\xA9\xC3\xA2tre, l'\xC3\xA9t\xC3\xA9 \xE2\x80\x9C"
        "fran\xC3\xA7"
        "ais\xE2\x80\x9D ";
  }
  Decoded d = decode(Encoding::windows_1252, bytes);
  EXPECT_EQ(d.text, text);
  Encoded e = encode(Encoding::windows_1252, text);
  EXPECT_EQ(e.bytes, bytes);
  EXPECT_FALSE(e.unmappable);
}

TEST(SingleByte, EncoderStopsAtTheFirstUnmappableCharacter) {
  Encoded e = encode(Encoding::windows_1252,
                     "\xE2\x82\xAC=\xC3\xA9, \xE2\x80\xA2 \xE2\x88\x9E \xF0\x9F\x98\x80");
  EXPECT_EQ(e.bytes, "\x80=\xE9, \x95 ");
  ASSERT_TRUE(e.unmappable);
  EXPECT_EQ(e.unmappable->code_point, U'\u221E');
  EXPECT_EQ(e.unmappable->offset, 12u);

  Encoded astral = encode(Encoding::iso_8859_2, "a\xF0\x9F\x98\x80");
  ASSERT_TRUE(astral.unmappable);
  EXPECT_EQ(astral.unmappable->code_point, U'\U0001F600');
  EXPECT_EQ(astral.unmappable->offset, 1u);
}

TEST(SingleByte, StopOffsetIsExactAtEveryPlaceOfALongText) {
  // The encoder works on blocks of the text: the stray character is put at every offset of them.
  std::string piece = "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 ";  // U+2014 is in windows-1252
  std::string text;
  while (text.size() < 300) text += piece;
  for (std::size_t at = 0; at < 200; ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;  // inside a character
    std::string stray = text.substr(0, at) + "\xE2\x88\x9E" + text.substr(at);
    Encoded e = encode(Encoding::windows_1252, stray);
    ASSERT_TRUE(e.unmappable) << at;
    EXPECT_EQ(e.unmappable->code_point, U'\u221E') << at;
    EXPECT_EQ(e.unmappable->offset, at);
    EXPECT_EQ(e.bytes, encode(Encoding::windows_1252, text.substr(0, at)).bytes) << at;
  }
}

TEST(SingleByte, FirstUseFromSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = encode(Encoding::windows_1250, "\xC5\x91").bytes; });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, "\xF5");
}

}  // namespace
}  // namespace kelu::encoding
