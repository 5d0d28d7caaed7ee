#include "commands/checker_json.h"

#include <gtest/gtest.h>

namespace kelu::commands {
namespace {

using kelucorrect::CheckerRemark;
using kelucorrect::CheckerStatus;

TEST(CheckerStatusJson, WritesTheFourMembersInOrderAndNeverThePaths) {
  struct Case {
    CheckerStatus status;
    const char* json;
  } cases[] = {
      {{}, R"({"installed":false,"enabled":false,"version":null,"hasApp":false})"},
      {{true, false, std::nullopt, false, std::nullopt, std::nullopt},
       R"({"installed":true,"enabled":false,"version":null,"hasApp":false})"},
      {{true, true, "", true, "/opt/kc/cli", "/opt/kc/app"},
       R"({"installed":true,"enabled":true,"version":"","hasApp":true})"},
      {{true, false, "2.0 \"bêta\" C:\\kc\n", false, std::nullopt, std::nullopt},
       R"({"installed":true,"enabled":false,"version":"2.0 \"bêta\" C:\\kc\n","hasApp":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_checker_status(c.status), c.json);
}

TEST(CheckerRemarkJson, WritesEveryMemberInOrderWithTheTextRules) {
  CheckerRemark full{3,
                     6,
                     "Grammar",
                     "warning",
                     "Accord « fautif »\nvoir\tici/là \x01\x7F 😀",
                     {"a", "b\"c", "d\\e"},
                     "FR_ACCORD"};
  CheckerRemark bare;
  std::string out;
  write_checker_remark(full, out);
  EXPECT_EQ(out,
            "{\"from\":3,\"to\":6,\"category\":\"Grammar\",\"severity\":\"warning\","
            "\"message\":\"Accord « fautif »\\nvoir\\tici/là \\u0001\x7F 😀\","
            "\"suggestions\":[\"a\",\"b\\\"c\",\"d\\\\e\"],\"rule\":\"FR_ACCORD\"}");
  EXPECT_EQ(write_checker_remarks({}), "[]");
  EXPECT_EQ(write_checker_remarks({bare, bare}),
            "[{\"from\":0,\"to\":0,\"category\":\"\",\"severity\":\"\",\"message\":\"\","
            "\"suggestions\":[],\"rule\":\"\"},{\"from\":0,\"to\":0,\"category\":\"\","
            "\"severity\":\"\",\"message\":\"\",\"suggestions\":[],\"rule\":\"\"}]");
  std::string control;
  write_checker_remark({0, 1, "\b\f\r\x1f", "", "", {}, ""}, control);
  EXPECT_NE(control.find(R"("category":"\b\f\r\u001f")"), std::string::npos) << control;
}

}  // namespace
}  // namespace kelu::commands
