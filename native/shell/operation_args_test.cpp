#include "shell/operation_args.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace kelu::shell {
namespace {

using json::Json;

// Reads key "k" of {"k": value} one way; what the read left as the failure.
using Read = std::function<bool(OperationArgs&)>;
const Read read_text = [](OperationArgs& a) { return a.text("k").has_value(); };
const Read read_flag = [](OperationArgs& a) { return a.flag("k").has_value(); };
const Read read_integer = [](OperationArgs& a) { return a.integer("k").has_value(); };
const Read read_texts = [](OperationArgs& a) { return a.texts("k").has_value(); };
const Read read_integers = [](OperationArgs& a) { return a.integers("k").has_value(); };
const Read read_objects = [](OperationArgs& a) { return a.objects("k").has_value(); };
const Read required_text = [](OperationArgs& a) { return a.required_text("k").has_value(); };
const Read required_integer = [](OperationArgs& a) { return a.required_integer("k").has_value(); };
const Read required_texts = [](OperationArgs& a) { return a.required_texts("k").has_value(); };

std::string wrong(const char* wanted, const char* found) {
  return std::string("L'argument « k » de l'opération « menu.new » doit être ") + wanted +
         ", pas " + found + ".";
}

TEST(OperationArgs, OnePolicyForEveryKindOfArgument) {
  const std::string missing = "L'opération « menu.new » demande l'argument « k ».";
  struct Case {
    const char* args;
    Read read;
    bool given;
    std::string error;
  } cases[] = {
      {R"({})", read_text, false, ""},
      {R"({"k":null})", read_flag, false, ""},
      {R"({"k":null})", read_objects, false, ""},
      {R"([1])", read_integer, false, ""},  // not an object: every key is absent
      {R"({})", required_text, false, missing},
      {R"({"k":null})", required_integer, false, missing},
      {R"({"k":null})", required_texts, false, missing},
      {R"({"k":"é"})", read_text, true, ""},
      {R"({"k":false})", read_flag, true, ""},
      {R"({"k":-3})", required_integer, true, ""},
      {R"({"k":["a",""]})", required_texts, true, ""},
      {R"({"k":[]})", read_integers, true, ""},
      {R"({"k":[{},{"a":1}]})", read_objects, true, ""},
      {R"({"k":5})", read_text, false, wrong("un texte", "l'entier 5")},
      {R"({"k":5})", required_text, false, wrong("un texte", "l'entier 5")},
      {R"({"k":"oui"})", read_flag, false, wrong("un booléen", "le texte « oui »")},
      {R"({"k":1.5})", read_integer, false, wrong("un entier", "le nombre 1.5")},
      {R"({"k":true})", read_integer, false, wrong("un entier", "le booléen true")},
      {R"({"k":"x"})", required_integer, false, wrong("un entier", "le texte « x »")},
      {R"({"k":{}})", read_text, false, wrong("un texte", "un objet")},
      {R"({"k":"a"})", read_texts, false, wrong("une liste de textes", "le texte « a »")},
      {R"({"k":["a",2]})", required_texts, false,
       wrong("une liste de textes", "une liste contenant l'entier 2")},
      {R"({"k":[1,null]})", read_integers, false,
       wrong("une liste d'entiers", "une liste contenant null")},
      {R"({"k":[[]]})", read_objects, false,
       wrong("une liste d'objets", "une liste contenant une liste")},
      {R"({"k":{}})", read_objects, false, wrong("une liste d'objets", "un objet")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Json args = *json::parse(c.args);
    OperationArgs reader("menu.new", args);
    EXPECT_EQ(c.read(reader), c.given);
    EXPECT_EQ(reader.error(), c.error);
    EXPECT_EQ(reader.failed(), !c.error.empty());
  }
}

TEST(OperationArgs, ValuesAsGivenAndTheFirstFailureKept) {
  const Json args = *json::parse(R"({"t":"a","n":99999999999,"big":18446744073709551615,
                                     "list":["x","y"],"bad":1,"worse":"z"})");
  OperationArgs reader("path.join", args);
  EXPECT_EQ(reader.text("t"), "a");
  EXPECT_EQ(reader.integer("n"), 99999999999);
  EXPECT_EQ(reader.integer("big"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(reader.texts("list"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(reader.text("bad"), std::nullopt);
  EXPECT_EQ(reader.flag("worse"), std::nullopt);
  EXPECT_EQ(reader.text("t"), std::nullopt);  // nothing more is read after a failure
  EXPECT_EQ(reader.error(),
            "L'argument « bad » de l'opération « path.join » doit être un texte, pas l'entier 1.");
  reader.fail("autre");
  EXPECT_EQ(reader.error(),
            "L'argument « bad » de l'opération « path.join » doit être un texte, pas l'entier 1.");
}

}  // namespace
}  // namespace kelu::shell
