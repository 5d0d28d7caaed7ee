#include "json/events.h"

#include <gtest/gtest.h>

#include <random>

#include "base/json_string.h"
#include "json/json.h"

namespace kelu::json {
namespace {

// Rebuilds the document from the events, so that read_events() can be held against parse().
class Rebuild : public EventHandler {
 public:
  Json result;

  void begin_object() override { open(Json::object()); }
  void begin_array() override { open(Json::array()); }
  void end_object() override { stack_.pop_back(); }
  void end_array() override { stack_.pop_back(); }
  void key(std::string_view key) override { key_ = key; }
  void string_value(std::string_view text) override { put(std::string(text)); }
  void unsigned_value(std::uint64_t value) override { put(value); }
  void integer_value(std::int64_t value) override { put(value); }
  void float_value(double value) override { put(value); }
  void boolean_value(bool value) override { put(value); }
  void null_value() override { put(nullptr); }

 private:
  Json& put(Json value) {
    if (stack_.empty()) return result = std::move(value);
    Json& parent = *stack_.back();
    if (parent.is_object()) return parent[key_] = std::move(value);
    parent.push_back(std::move(value));
    return parent.back();
  }
  void open(Json container) { stack_.push_back(&put(std::move(container))); }

  std::vector<Json*> stack_;
  std::string key_;
};

void expect_same_as_parse(const std::string& text, std::size_t max_depth = 128) {
  Rebuild rebuilt;
  bool read = read_events(text, max_depth, rebuilt);
  auto parsed = parse(text, ParseOptions{.max_depth = max_depth});
  ASSERT_EQ(read, parsed.ok()) << testing::PrintToString(text);
  if (!read) return;
  EXPECT_EQ(dump_compact(rebuilt.result), dump_compact(*parsed)) << text;
  EXPECT_EQ(rebuilt.result.type(), parsed->type()) << text;
}

TEST(JsonEvents, AcceptsAndRefusesExactlyWhatParseDoes) {
  const std::string cases[] = {
      "",
      " ",
      "[]",
      " [ ] \r\n\t",
      "[] []",
      "[]x",
      "[]\f",
      "\xEF\xBB\xBF[]",
      "{}",
      R"({"a":1,"b":[true,false,null],"a":{"c":"d"}})",
      R"({"a" : 1 , "b" : [ 1 , 2 ] })",
      "{\"a\"}",
      "{\"a\":}",
      "{\"a\":1,}",
      "[1,]",
      "[,1]",
      "{,}",
      "[01]",
      "[-01]",
      "[1.]",
      "[.5]",
      "[1e]",
      "[1e+]",
      "[-]",
      "[+1]",
      "[0, -0, 0.0, -0.0, 1.5e3, 1E-3, 2e+2]",
      "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[1e308, 1.7976931348623157e308, 1.8e308, 1e400, -1e400, 1e-400, 5e-324, 0e999999]",
      "[123456789012345678901234567890, 0.000000000000000000000000001e-300]",
      "[tru]",
      "[nul]",
      "[True]",
      "\"a\x01\"",
      "\"a\x7F\"",
      "\"\xC3\x28\"",
      "\"\xC3\"",
      "\"\xE0\x80\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF0\x9F\x98\x80 é ✓\"",
      R"("\u00e9\ud83d\ude00\/\b\f\n\r\t\"\\")",
      R"("\ud800")",
      R"("\ud800\u0041")",
      R"("\udc00")",
      R"("\u12")",
      R"("\x")",
      R"("\u0000")",
      "[\"a\" \"b\"]",
      "{\"a\":1 \"b\":2}",
      "[/* c */]",
      "42",
      "-1",
      "null",
      "\"x\"",
      "[[[[]]]]",
      std::string(128, '[') + std::string(128, ']'),
      std::string(129, '[') + std::string(129, ']'),
      std::string(100000, '['),
  };
  for (const auto& text : cases) expect_same_as_parse(text);
  expect_same_as_parse("[[[1]]]", 3);
  expect_same_as_parse("[[[[1]]]]", 3);
  expect_same_as_parse("[[],[[]]]", 2);
}

// Random texts made of JSON's pieces, valid or not, read both ways.
TEST(JsonEvents, AgreesWithParseOnRandomTexts) {
  const char* pieces[] = {
      "{",     "}",  "[",    "]",    ",",       ":",    "\"", "\"a\"",
      "\"é\"", "\\", "\\u",  "d83d", "\\ude00", "0",    "7",  "-",
      ".",     "e",  "1e9",  "true", "false",   "null", " ",  "\n",
      "\x01",  "é",  "\xff", "\xc3", "😀",       "\\n",  "+",  "184467440737095516150"};
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(1, 12);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += pieces[pick(random)];
    expect_same_as_parse(text);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(JsonAppendString, WritesWhatDumpCompactWrites) {
  const std::string texts[] = {"", "abc", "« é » 😀 / \x7F", "\"\\\b\f\n\r\t", "\x01\x1f\x10 ok"};
  for (const auto& text : texts) {
    std::string out = "x";
    base::append_json_string(out, text);
    EXPECT_EQ(out, "x" + dump_compact(Json(text)));
  }
}

}  // namespace
}  // namespace kelu::json
