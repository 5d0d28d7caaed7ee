#include "textio/line_endings.h"

#include <gtest/gtest.h>

#include <random>

namespace kelu::textio {
namespace {

// The rules written the plain way, one byte at a time, to check the word-at-a-time code on
// texts whose breaks fall on every position of the words.
LineEndingCounts plain_counts(std::string_view text) {
  LineEndingCounts counts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++counts.crlf;
      ++i;
    } else if (text[i] == '\r') {
      ++counts.cr;
    } else if (text[i] == '\n') {
      ++counts.lf;
    }
  }
  return counts;
}

std::string plain_with_eol(std::string_view lf_text, std::string_view line_break) {
  std::string out;
  for (char c : lf_text) out += c == '\n' ? std::string(line_break) : std::string(1, c);
  return out;
}

TEST(LineEndings, WordAtATimeAgreesWithTheByteRules) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', '\r', '\n', '\xC3'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % 4];
    LineEndingCounts want = plain_counts(text), got = count_line_endings(text);
    ASSERT_EQ(got.lf, want.lf) << round;
    ASSERT_EQ(got.crlf, want.crlf) << round;
    ASSERT_EQ(got.cr, want.cr) << round;

    std::string lf_text = normalize_to_lf(text);
    ASSERT_EQ(lf_text.find('\r'), std::string::npos);
    ASSERT_EQ(count_line_endings(lf_text).lf, want.breaks());
    for (auto [eol, line_break] :
         {std::pair{Eol::lf, "\n"}, {Eol::crlf, "\r\n"}, {Eol::cr, "\r"}}) {
      std::string out = "mark";
      append_with_eol(lf_text, eol, out);
      ASSERT_EQ(out, "mark" + plain_with_eol(lf_text, line_break)) << round;
    }
  }
}

TEST(LineEndings, NormalisingATextWithoutCrKeepsItsBuffer) {
  std::string text(1000, 'a');
  text += "\n";
  const char* before = text.data();
  std::string same = normalize_to_lf(std::move(text));
  EXPECT_EQ(same.data(), before);
}

TEST(LineEndings, ManyBreaksInARowStayCounted) {
  // More than 255 words full of LF: the byte-wide tallies must be emptied in time.
  std::string text(8 * 1000, '\n');
  EXPECT_EQ(count_line_endings(text).lf, 8000u);
  EXPECT_EQ(size_with_eol(text, Eol::crlf), 16000u);
}

}  // namespace
}  // namespace kelu::textio
