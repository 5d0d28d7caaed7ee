#include "shell/utf16_text.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "encoding/encoding.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell {
namespace {

std::u16string decoded(std::string_view bytes, unsigned threads = 1) {
  std::u16string units(bytes.size(), u'\0');
  units.resize(utf16_from_utf8(bytes, units.data(), threads));
  return units;
}

// The UTF-8 form of units, by the conversion the extension uses the other way.
std::string utf8_of(const std::u16string& units) {
  std::size_t size = 0;
  const int fd =
      sealed_utf8_memfd(reinterpret_cast<const std::uint16_t*>(units.data()), units.size(), &size);
  EXPECT_GE(fd, 0);
  std::optional<base::SharedText> mapped = fd >= 0 ? map_sealed(fd) : std::nullopt;
  std::string bytes = mapped ? std::string(mapped->view()) : "";
  ::close(fd);
  return bytes;
}

TEST(Utf16Text, DecodesEveryRangeOfCharacters) {
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"", u""},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x7F\xC2\x80\xC3\xA9\xDF\xBF", u"\u007F\u0080\u00E9\u07FF"},
      {"\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
       u"\u0800\u20AC\uD7FF\uE000\uFFFF"},
      {"\xEF\xBB\xBF"
       "d\xC3\xA9"
       "but",
       u"\uFEFFdébut"},  // a leading mark is a character
      {"\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0001F600\U0010FFFF"},
      {"c\xC5\x93ur, d\xC3\xA9j\xC3\xA0 \xC2\xAB vu \xC2\xBB", u"cœur, déjà « vu »"},
  };
  for (const auto& [bytes, units] : cases) {
    EXPECT_EQ(decoded(bytes), units) << bytes;
    // The same characters where the sixteen-byte steps cut them at every place.
    for (std::size_t lead = 1; lead <= 17; ++lead) {
      const std::string padded = std::string(lead, 'x') + bytes + std::string(lead, 'y');
      EXPECT_EQ(decoded(padded), std::u16string(lead, u'x') + units + std::u16string(lead, u'y'))
          << bytes << " after " << lead;
    }
  }
}

TEST(Utf16Text, ReplacesInvalidSequencesAsTheStandardDecoder) {
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"\x80", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong lead
      {"\xC3", u"\uFFFD"},                      // cut by the end
      {"\xC3z", u"\uFFFDz"},                    // the breaking byte begins the next
      {"\xE2\x82", u"\uFFFD"},                  // one U+FFFD for the maximal part
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate's encoding
      {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xF5\xFF", u"\uFFFD\uFFFD"},
  };
  for (const auto& [bytes, units] : cases) EXPECT_EQ(decoded(bytes), units) << bytes;
}

// Random bytes, mostly ASCII around the others, as the standard's decoder of the encoding
// module decodes them, by one thread or several.
TEST(Utf16Text, AgreesWithTheStandardDecoderOnAnyBytes) {
  std::mt19937 random(24);
  const std::string pieces[] = {
      "a",    "z ",   "\xC3\xA9", "\xC5\x93", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "\x80", "\xC3", "\xE2\x82", "\xF0\x9F", "\xED\xA0\x80", "\xFF"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) {
      const unsigned pick = random() % 40;
      bytes += pick < 28 ? pieces[pick % 2] : pieces[pick - 28];
    }
    const std::u16string units = decoded(bytes);
    EXPECT_EQ(utf8_of(units), encoding::to_valid_utf8(bytes)) << bytes;
    // Parts decoded by several threads, cut anywhere among valid and invalid sequences.
    for (unsigned threads : {2u, 3u, 7u}) EXPECT_EQ(decoded(bytes, threads), units) << bytes;
  }
}

TEST(Utf16Text, TellsTheWidthOfTheDecodedText) {
  const std::vector<std::pair<std::string, TextWidth>> cases = {
      {"", TextWidth::ascii},
      {std::string(100, 'a') + std::string("\0\x7F", 2), TextWidth::ascii},
      {std::string(100, 'a') + "d\xC3\xA9j\xC3\xA0 \xC2\xAB", TextWidth::latin1},
      {"\xC3\xBF", TextWidth::latin1},  // U+00FF, the last of them
      {std::string(100, 'a') + "\xC3\xA9" + std::string(30, 'b') + "\xC4\x80", TextWidth::wide},
      {"\xC5\x93", TextWidth::wide},
      {"\xE2\x82\xAC", TextWidth::wide},
      {"\xF0\x9F\x98\x80", TextWidth::wide},
      {"\xFF", TextWidth::wide},  // U+FFFD
  };
  for (const auto& [bytes, width] : cases) EXPECT_EQ(text_width(bytes), width) << bytes;
}

TEST(Utf16Text, CopiesTheBytesOfNarrowTextsOnly) {
  const std::string latin1 =
      std::string(300000, 'a') + "d\xC3\xA9j\xC3\xA0" + std::string(300000, 'b');
  for (unsigned threads : {1u, 3u}) {
    std::string out(latin1.size(), '\0');
    EXPECT_TRUE(copy_if_narrow(latin1, out.data(), threads));
    EXPECT_EQ(out, latin1);
    // One character past U+00FF anywhere, even in the last piece, stops it.
    for (const std::string& wide : {"\xC5\x93" + latin1, latin1 + "\xE2\x82\xAC"}) {
      std::string part(wide.size(), '\0');
      EXPECT_FALSE(copy_if_narrow(wide, part.data(), threads)) << threads;
    }
  }
}

}  // namespace
}  // namespace kelu::shell
