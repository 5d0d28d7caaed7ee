#include "json/json.h"

#include <gtest/gtest.h>

namespace kelu::json {
namespace {

TEST(JsonParse, AcceptsOnlyWhatTheRecordsAllow) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"{\"a\":1} \t\r\n", true},      {"{\"a\":1} x", false},
      {"\xEF\xBB\xBF{}", false},       {"\"a\x01\"", false},
      {"\"\xC3\x28\"", false},         {"1e400", false},
      {"18446744073709551615", true},  {"", false},
      {std::string("{}\0", 3), false}, {std::string("{} \0x", 5), false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.text).ok(), c.ok) << c.text;
}

TEST(JsonParse, LimitsNesting) {
  ParseOptions options;
  options.max_depth = 3;
  EXPECT_TRUE(parse("[[[1]]]", options).ok());
  auto too_deep = parse("[[[[1]]]]", options);
  EXPECT_FALSE(too_deep.ok());
  EXPECT_EQ(too_deep.error(), "nesting too deep");
  // The default limit holds against a deep input without exhausting the stack.
  EXPECT_FALSE(parse(std::string(100000, '[') + std::string(100000, ']')).ok());
}

TEST(JsonParse, RepeatedKeys) {
  auto last = parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(last.ok());
  EXPECT_EQ((*last)["a"], 3);
  ParseOptions strict;
  strict.refuse_duplicate_keys = true;
  EXPECT_FALSE(parse(R"({"a":1,"a":2})", strict).ok());
  EXPECT_TRUE(parse(R"({"a":{"a":1},"b":[{"a":2}]})", strict).ok());
}

TEST(JsonDump, CompactKeepsOrderAndNonAscii) {
  Json value = Json::object();
  value["z"] = "é€";
  value["a"] = Json::array({true, nullptr});
  EXPECT_EQ(dump_compact(value), "{\"z\":\"é€\",\"a\":[true,null]}");
}

TEST(JsonDump, PrettySortsKeysByBytes) {
  Json value = Json::object();
  value["zoom"] = 1.1;
  value["\xC3\xA9t\xC3\xA9"] = "\"\\\n\x7F";  // é sorts after every ASCII key
  value["Zed"] = Json::object();
  value["a"] = Json::array({Json::array(), Json::object({{"b", nullptr}, {"a", -1}})});
  EXPECT_EQ(dump_pretty(value),
            "{\n"
            "  \"Zed\": {},\n"
            "  \"a\": [\n"
            "    [],\n"
            "    {\n"
            "      \"a\": -1,\n"
            "      \"b\": null\n"
            "    }\n"
            "  ],\n"
            "  \"zoom\": 1.1,\n"
            "  \"\xC3\xA9t\xC3\xA9\": \"\\\"\\\\\\n\x7F\"\n"
            "}");
  EXPECT_EQ(dump_pretty(Json::array({"/a b", "/c"})), "[\n  \"/a b\",\n  \"/c\"\n]");
  EXPECT_EQ(dump_pretty(Json::object()), "{}");
  EXPECT_EQ(dump_pretty(Json::array()), "[]");
  EXPECT_EQ(dump_pretty("x"), "\"x\"");
}

}  // namespace
}  // namespace kelu::json
