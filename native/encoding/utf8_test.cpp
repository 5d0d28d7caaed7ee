#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"
#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

constexpr const char* fffd = "\xEF\xBF\xBD";

TEST(Utf8, EachMaximalIllFormedSubsequenceBecomesOneReplacement) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\x80", fffd},
      {"\xC0\x80", std::string(fffd) + fffd},                        // overlong lead
      {"\xC2", fffd},                                                // cut short at the end
      {"\xE0\x80\x80", std::string(fffd) + fffd + fffd},             // overlong three-byte form
      {"\xE0\xA0", fffd},                                            // cut short: one subpart
      {"\xED\xA0\x80", std::string(fffd) + fffd + fffd},             // surrogate
      {"\xF0\x90\x80", fffd},                                        // cut short
      {"\xF4\x90\x80\x80", std::string(fffd) + fffd + fffd + fffd},  // above U+10FFFF
      {"\xF5\x80", std::string(fffd) + fffd},
      {"\xE1\x80\x41", std::string(fffd) + "A"},
      {"\xF1\x80\x80\xE1\x80\xC0", std::string(fffd) + fffd + fffd},
      {"a\xFF"
       "b",
       std::string("a") + fffd + "b"},
  };
  for (const auto& c : cases) {
    Decoded d = decode(Encoding::utf8, c.bytes);
    EXPECT_EQ(d.text, c.text) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(d.had_errors);
  }
}

TEST(Utf8, ValidInputIsCopiedAndAByteOrderMarkIsKept) {
  std::string text =
      "\xEF\xBB\xBF"
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF";
  Decoded d = decode(Encoding::utf8, text);
  EXPECT_EQ(d.text, text);
  EXPECT_FALSE(d.had_errors);
}

TEST(Utf8, LongInputWithSequencesAcrossVectorEdges) {
  // Sequences at every offset of the 32-byte blocks of the vector validation, and an error far
  // in.
  std::string text;
  while (text.size() < 200000) text += "abc\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  Decoded valid = decode(Encoding::utf8, text);
  EXPECT_EQ(valid.text, text);
  EXPECT_FALSE(valid.had_errors);

  std::string broken = text;
  broken[150001] = '\xFF';
  Decoded d = decode(Encoding::utf8, broken);
  EXPECT_TRUE(d.had_errors);
  EXPECT_EQ(d.text.substr(0, 150001), text.substr(0, 150001));
  EXPECT_NE(d.text.find(fffd, 150000), std::string::npos);
}

TEST(Utf8, EncoderCopiesTheText) {
  Encoded e = encode(Encoding::utf8, "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(e.bytes, "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_FALSE(e.unmappable);
}

TEST(Unicode, IllFormedUtf8BecomesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xFF", fffd},
      {"\xC3", fffd},
      {"\xE2\x82", fffd},  // one truncated sequence, one replacement
      {"\xE2\x82z", fffd + "z"},
      {"\xC0\xAF", fffd + fffd},                        // overlong
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_valid_utf8(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(base::is_valid_utf8(c.bytes), c.bytes == c.text) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace kelu::encoding
