#include "json/args.h"

#include <gtest/gtest.h>

namespace kelu::json {
namespace {

TEST(Args, NamesWhatWasFound) {
  struct Case {
    const char* json;
    const char* wording;
  } cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"1", "integer `1`"},
      {"-1", "integer `-1`"},
      {"1.5", "floating point `1.5`"},
      {"\"a\\\"b\"", "string \"a\\\"b\""},
      {"[1]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe_found(*parse(c.json)), c.wording) << c.json;
}

TEST(Args, FirstFailureWinsAndStopsDecoding) {
  auto object = *parse(R"({"international":1})");
  Args args("kelucorrect_check", object);
  EXPECT_FALSE(args.required_string("text"));
  EXPECT_FALSE(args.required_bool("international"));
  EXPECT_EQ(args.error(),
            "invalid args `text` for command `kelucorrect_check`: command kelucorrect_check "
            "missing required key text");
}

TEST(Args, WrongTypesAndOptionalKeys) {
  auto object = *parse(R"({"text":"x","international":true,"encoding":null,"force":"yes"})");
  Args args("c", object);
  EXPECT_EQ(args.required_string("text"), "x");
  std::optional<std::string> encoding = "stale";
  EXPECT_TRUE(args.optional_string("encoding", encoding));
  EXPECT_FALSE(encoding);
  std::optional<bool> missing;
  EXPECT_TRUE(args.optional_bool("missing", missing));
  EXPECT_FALSE(missing);
  std::optional<bool> force;
  EXPECT_FALSE(args.optional_bool("force", force));
  EXPECT_EQ(args.error(),
            "invalid args `force` for command `c`: invalid type: string \"yes\", "
            "expected a boolean");
  // After a failure every later key answers nothing and the first rejection stays.
  EXPECT_FALSE(args.required_bool("international"));
  EXPECT_NE(args.error().find("`force`"), std::string::npos);
  auto null_object = *parse(R"({"international":null})");
  Args null_args("c", null_object);
  EXPECT_FALSE(null_args.required_bool("international"));
  EXPECT_EQ(null_args.error(),
            "invalid args `international` for command `c`: invalid type: null, "
            "expected a boolean");
  // An argument that is not an object lacks every key.
  Json not_object = Json::array();
  Args array_args("c", not_object);
  EXPECT_FALSE(array_args.required_string("path"));
  EXPECT_EQ(array_args.error(),
            "invalid args `path` for command `c`: command c missing required key path");
}

}  // namespace
}  // namespace kelu::json
