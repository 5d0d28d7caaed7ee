#include "kelucorrect/findings.h"

#include <gtest/gtest.h>

#include "kelucorrect/testing/test_support.h"

namespace kelu::kelucorrect {
namespace {

using testing::Span;

std::vector<Span> spans(std::string_view answer, std::string_view text) {
  auto remarks = parse_checker_answer(answer, text);
  EXPECT_TRUE(remarks) << answer;
  return remarks ? testing::spans(*remarks) : std::vector<Span>{};
}

std::string finding(const std::string& start, const std::string& end) {
  return R"({"start_char":)" + start + R"(,"end_char":)" + end + "}";
}

TEST(CheckerAnswer, UnreadableAnswers) {
  const char* answers[] = {
      "",
      " \r\n\t",
      "[] []",
      "[]x",
      "\xEF\xBB\xBF[]",
      R"({"findings":[]})",
      "\"[]\"",
      "42",
      "true",
      "null",
      "[1,]",
      "[01]",
      "[/* note */]",
      "[\"\xC3\"]",
      "[\"a\x01\"]",
      R"(["\ud800"])",
      "[1e400]",
      "[]\f",
  };
  for (const char* answer : answers) EXPECT_FALSE(parse_checker_answer(answer, "abc")) << answer;
  std::string deep_ok = std::string(127, '[') + std::string(127, ']');
  std::string too_deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(parse_checker_answer(deep_ok, "abc"));
  EXPECT_FALSE(parse_checker_answer(too_deep, "abc"));
}

TEST(CheckerAnswer, EmptyAnswersAndElementsThatAreNotFindings) {
  EXPECT_EQ(spans("[]", "abc"), std::vector<Span>{});
  EXPECT_EQ(spans(" [] \r\n", "abc"), std::vector<Span>{});
  EXPECT_EQ(spans(R"([5, "x", null, [1], true])", "abc"), std::vector<Span>{});
}

TEST(CheckerAnswer, KeepsOnlyFindingsWithIncreasingUnsignedPositions) {
  const std::string passed_over[] = {
      finding("2", "2"),
      finding("5", "3"),
      finding("2.0", "4"),
      finding("-1", "4"),
      finding("\"2\"", "4"),
      finding("0", "3e0"),
      finding("-0", "4"),
      finding("0", "18446744073709551616"),
      R"({"end_char":4})",
      R"({"Start_char":0,"end_char":4})",
      R"({"startChar":0,"end_char":4})",
      R"({"start_char":0})",
  };
  for (const auto& f : passed_over)
    EXPECT_EQ(spans("[" + f + "]", "abcdef"), std::vector<Span>{}) << f;
  EXPECT_EQ(spans("[" + finding("0", "18446744073709551615") + "]", "abcdef"),
            (std::vector<Span>{{0, 6}}));
  // The later of two "start_char" counts.
  EXPECT_EQ(spans(R"([{"start_char":9,"start_char":1,"end_char":2}])", "abcdef"),
            (std::vector<Span>{{1, 2}}));
}

TEST(CheckerAnswer, PlacesFindingsInUtf16CodeUnits) {
  struct Case {
    const char* text;
    std::string answer;
    std::vector<Span> expected;
  } cases[] = {
      // An emoji before the word takes two code units: characters 2..5 are units 3..6.
      {"😀 mot", "[" + finding("2", "5") + "]", {{3, 6}}},
      {"😀 mot", "[" + finding("0", "1") + "," + finding("0", "2") + "]", {{0, 2}, {0, 3}}},
      // A combining accent is a character (and a code unit) of its own.
      {"e\u0301 mot", "[" + finding("3", "6") + "]", {{3, 6}}},
      {"\u00e9 mot", "[" + finding("2", "5") + "]", {{2, 5}}},
      // Past the end: clamped to the length; wholly past it: an empty span at the end.
      {"😀 mot", "[" + finding("4", "9") + "]", {{5, 6}}},
      {"😀 mot", "[" + finding("5", "9") + "," + finding("7", "8") + "]", {{6, 6}, {6, 6}}},
      {"", "[" + finding("0", "1") + "," + finding("3", "4") + "]", {{0, 0}, {0, 0}}},
      // Order, overlaps and duplicates are kept as the checker gave them.
      {"abcdefgh",
       "[" + finding("4", "6") + "," + finding("0", "8") + "," + finding("1", "3") + "," +
           finding("1", "3") + "]",
       {{4, 6}, {0, 8}, {1, 3}, {1, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(spans(c.answer, c.text), c.expected) << c.answer;
}

TEST(CheckerAnswer, TakesTheTextsAndAtMostSixNonEmptySuggestions) {
  auto remarks = parse_checker_answer(
      R"([{"start_char":0,"end_char":1,"category":"Grammar","severity":"warning",
           "message":"« Accord »\nici","rule_id":"FR_1","autre":{"a":[1,[2,{"b":3}]]},
           "suggestions":["","a",5,null,"b","b"," ","c","d","e","f"]},
          {"start_char":0,"end_char":1,"category":3,"severity":null,"message":[],
           "suggestions":"a"},
          {"start_char":0,"end_char":1,"suggestions":{"a":"b"}},
          {"start_char":0,"end_char":1,"suggestions":null}])",
      "abc");
  ASSERT_TRUE(remarks);
  ASSERT_EQ(remarks->size(), 4u);
  const auto& full = (*remarks)[0];
  EXPECT_EQ(full.category, "Grammar");
  EXPECT_EQ(full.severity, "warning");
  EXPECT_EQ(full.message, "« Accord »\nici");
  EXPECT_EQ(full.rule, "FR_1");
  EXPECT_EQ(full.suggestions, (std::vector<std::string>{"a", "b", "b", " ", "c", "d"}));
  for (std::size_t i = 1; i < 4; ++i) {
    const auto& bare = (*remarks)[i];
    EXPECT_EQ(bare.category, "");
    EXPECT_EQ(bare.severity, "");
    EXPECT_EQ(bare.message, "");
    EXPECT_EQ(bare.rule, "");
    EXPECT_TRUE(bare.suggestions.empty());
  }
}

TEST(CheckerAnswer, CollectsNonEmptyStringsUpToTheLimit) {
  std::vector<std::string> kept;
  collect_nonempty_strings("x", kept, 0);
  EXPECT_TRUE(kept.empty());
  for (const char* element : {"", "x", "y", "", "z"}) collect_nonempty_strings(element, kept, 2);
  EXPECT_EQ(kept, (std::vector<std::string>{"x", "y"}));
}

TEST(CheckerAnswer, NestedValuesAndRepeatedMembers) {
  auto remarks = parse_checker_answer(
      R"([[{"start_char":0,"end_char":1}],
          {"start_char":0,"end_char":2,"suggestions":["a",["b"],{"c":"d"},"e"],
           "suggestions":["f"],"category":"x","category":{"k":"v"},"message":"m",
           "x":{"start_char":9,"suggestions":["g"]}},
          {"start_char":1,"end_char":3,"start_char":[1],"suggestions":["h"]},
          {"suggestions":["i"],"start_char":1,"end_char":2}])",
      "abcdef");
  ASSERT_TRUE(remarks);
  ASSERT_EQ(remarks->size(), 2u);
  EXPECT_EQ((*remarks)[0].to, 2u);
  EXPECT_EQ((*remarks)[0].suggestions, std::vector<std::string>{"f"});
  EXPECT_EQ((*remarks)[0].category, "");
  EXPECT_EQ((*remarks)[0].message, "m");
  EXPECT_EQ((*remarks)[1].from, 1u);
  EXPECT_EQ((*remarks)[1].suggestions, std::vector<std::string>{"i"});
}

}  // namespace
}  // namespace kelu::kelucorrect
