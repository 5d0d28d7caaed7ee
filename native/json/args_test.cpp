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

TEST(Args, SequencesOfStringsAndChoices) {
  struct Case {
    const char* json;
    const char* error;  // empty when the key decodes
  } cases[] = {
      {R"({"paths":[],"eol":"lf"})", ""},
      {R"({"paths":["a","é"],"eol":"cr"})", ""},
      {R"({"paths":"a","eol":"lf"})",
       "invalid args `paths` for command `c`: invalid type: string \"a\", expected a sequence"},
      {R"({"paths":["a",null],"eol":"lf"})",
       "invalid args `paths` for command `c`: invalid type: null, expected a string"},
      {R"({"paths":[],"eol":"CRLF"})",
       "invalid args `eol` for command `c`: unknown variant `CRLF`, expected one of `lf`, "
       "`crlf`, `cr`"},
      {R"({"paths":[],"eol":1})",
       "invalid args `eol` for command `c`: invalid type: integer `1`, expected one of `lf`, "
       "`crlf`, `cr`"},
      {R"({"paths":[]})", "invalid args `eol` for command `c`: command c missing required key eol"},
  };
  for (const auto& c : cases) {
    Json object = *parse(c.json);
    Args args("c", object);
    auto paths = args.required_strings("paths");
    auto eol = args.required_choice("eol", {"lf", "crlf", "cr"});
    EXPECT_EQ(args.error(), c.error) << c.json;
    if (!*c.error) {
      EXPECT_EQ(*paths, object["paths"].get<std::vector<std::string>>());
      EXPECT_EQ(*eol, object["eol"]);
    }
  }
}

TEST(Args, TakingMovesStringsOutInsteadOfCopying) {
  auto object = *parse(
      R"({"path":"/a","text":"un texte assez long pour avoir son propre tampon","encoding":"UTF-8"})");
  const char* text_bytes = object["text"].get_ref<const std::string&>().data();
  Args args = Args::taking("write_text", object);
  std::optional<std::string> text = args.required_string("text");
  std::optional<std::string> encoding;
  ASSERT_TRUE(args.optional_string("encoding", encoding));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "un texte assez long pour avoir son propre tampon");
  EXPECT_EQ(text->data(), text_bytes);  // the very same buffer
  EXPECT_EQ(encoding, "UTF-8");
  EXPECT_EQ(object["path"], "/a");  // what was not decoded stays
}

}  // namespace
}  // namespace kelu::json
