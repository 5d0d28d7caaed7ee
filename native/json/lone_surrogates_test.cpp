#include "json/lone_surrogates.h"

#include <gtest/gtest.h>

#include "json/json.h"

namespace kelu::json {
namespace {

using Keys = std::vector<std::string>;

TEST(LoneSurrogates, FindsTheFirstAndWhereItStands) {
  struct Case {
    std::string text;
    Keys keys;
    const char* escape;
  } cases[] = {
      {R"({"cmd":"write_text","args":{"path":"/a","text":"a\ud800b"}})",
       {"args", "text"},
       "\\ud800"},
      {R"({"args":{"t":"\uDC00\uD83D\uDE00"}})", {"args", "t"}, "\\uDC00"},  // a lone low
      {R"({"args":{"t":"\ud83d\u0041"}})", {"args", "t"}, "\\ud83d"},  // a high without its low
      {R"({"a":1,"args":{"paths":["ok","\udbff"]}})", {"args", "paths"}, "\\udbff"},
      {R"({"a":{"b":[{"c":"\ud800"}]}})", {"a", "b", "c"}, "\\ud800"},
      {R"({"args":{"\ud800":1}})", {"args"}, "\\ud800"},  // in a key: only the objects around it
      {R"(["\ud800"])", {}, "\\ud800"},
      {R"({"x":"\ud800"} trailing)", {"x"}, "\\ud800"},
  };
  for (const Case& c : cases) {
    auto found = find_lone_surrogates(c.text);
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(found->first_keys, c.keys) << c.text;
    EXPECT_EQ(found->first_escape, c.escape) << c.text;
    EXPECT_EQ(found->mended.size(), c.text.size()) << c.text;
  }
}

TEST(LoneSurrogates, MendedTextReadsWithReplacementCharacters) {
  auto found = find_lone_surrogates(R"({"k":"\u0041\ud800\ud83d\ude00\udc00","n":"\\ud800"})");
  ASSERT_TRUE(found);
  auto parsed = parse(found->mended);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ((*parsed)["k"], "A\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
  EXPECT_EQ((*parsed)["n"], "\\ud800");  // an escaped backslash, not an escape
}

TEST(LoneSurrogates, NothingWithoutOne) {
  for (const char* text :
       {R"({"a":"\ud83d\ude00"})", R"({"a":"\\ud800"})", "{", "\"\\u12", R"({"a":"\u00e9\n"})"})
    EXPECT_FALSE(find_lone_surrogates(text)) << text;
}

}  // namespace
}  // namespace kelu::json
