#include "textio/detect.h"

#include <gtest/gtest.h>

namespace kelu::textio {
namespace {

// 100 two-byte units: `zero_second` of them "a\0", `zero_first` "\0a", the rest "ab".
std::string units(int zero_second, int zero_first) {
  std::string out;
  for (int i = 0; i < 100; ++i) {
    if (i < zero_second) {
      out += std::string("a\0", 2);
    } else if (i < zero_second + zero_first) {
      out += std::string("\0a", 2);
    } else {
      out += "ab";
    }
  }
  return out;
}

TEST(SniffUtf16, ThresholdsOnTheZeroBytes) {
  const EncodingKind le{EncodingKind::Utf16Le}, be{EncodingKind::Utf16Be};
  struct Case {
    std::string bytes;
    std::optional<EncodingKind> kind;
  } cases[] = {
      {units(70, 0), le},           {units(69, 0), std::nullopt},  // at least 70 %
      {units(70, 5), le},           {units(70, 6), std::nullopt},  // at most 5 %
      {units(0, 70), be},           {units(5, 70), be},
      {units(6, 70), std::nullopt}, {units(100, 0) + "x", le},  // the odd byte is not a unit
  };
  for (const auto& c : cases) EXPECT_EQ(sniff_utf16(c.bytes), c.kind) << &c - cases;

  // Only the first 4,096 bytes are looked at.
  std::string sample;
  for (int i = 0; i < 2048; ++i) sample += std::string("a\0", 2);
  EXPECT_EQ(sniff_utf16(sample + std::string(100000, 'b')), le);
}

TEST(LooksBinary, NulAndControlShareInTheFirst8192Bytes) {
  struct Case {
    std::string bytes;
    bool binary;
  } cases[] = {
      {"", false},
      {std::string("a\0", 2), true},
      {"\x1B[0m\t\r\n\b\v\f"
       "\x7F\x80\xFF",
       false},
      {std::string(11, 'a') + "\x01", false},  // 1 of 12: under 10 %
      {std::string(9, 'a') + "\x01", false},   // exactly 10 %: not more
      {std::string(8, 'a') + "\x01", true},
      {std::string(8192, 'a') + std::string(1000, '\x02'), false},
      {std::string(8192, 'a') + std::string(1, '\0'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(looks_binary(c.bytes), c.binary) << c.bytes;
  for (unsigned char byte : {0x01, 0x07, 0x0E, 0x1A, 0x1C, 0x1F})
    EXPECT_TRUE(looks_binary(std::string(1, static_cast<char>(byte)))) << int(byte);
}

}  // namespace
}  // namespace kelu::textio
