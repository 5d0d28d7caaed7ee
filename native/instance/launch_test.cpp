#include "instance/launch.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelu::instance {
namespace {

TEST(LaunchRecord, WrittenCompactWithKeysInOrder) {
  EXPECT_EQ(launch_line({{"/a b", "é\"\\\n"}, true}),
            R"({"files":["/a b","é\"\\\n"],"new_window":true})");
  EXPECT_EQ(launch_line({}), R"({"files":[],"new_window":false})");
}

TEST(LaunchRecord, Reading) {
  struct Case {
    std::string text;
    std::optional<Launch> launch;
  };
  const Case cases[] = {
      {R"({"files":["a"],"new_window":true})", Launch{{"a"}, true}},
      {R"({"files":[]})", Launch{{}, false}},
      {R"({"new_window":true,"files":["a","b"]})", Launch{{"a", "b"}, true}},
      {R"({"files":["a"],"extra":1})", Launch{{"a"}, false}},
      {R"([["a"]])", Launch{{"a"}, false}},
      {R"([["a"],true])", Launch{{"a"}, true}},
      {"{\"files\":[]} \t\r\n", Launch{}},
      {R"({})", std::nullopt},
      {R"({"files":["a"],"files":["b"]})", std::nullopt},
      {R"({"files":[],"new_window":false,"new_window":true})", std::nullopt},
      {R"({"files":"a"})", std::nullopt},
      {R"({"files":[1]})", std::nullopt},
      {R"({"files":[],"new_window":"yes"})", std::nullopt},
      {R"({"files":[],"new_window":null})", std::nullopt},
      {R"([])", std::nullopt},
      {R"([["a"],true,1])", std::nullopt},
      {R"({"files":[]} x)", std::nullopt},
      {R"({"files":[]}{})", std::nullopt},
      {R"("files")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_launch(c.text), c.launch) << c.text;
}

TEST(LaunchRecord, WhatIsWrittenReadsBack) {
  Launch launch{{"/tmp/a b.txt", "/é/\x01", ""}, true};
  EXPECT_EQ(read_launch(launch_line(launch)), launch);
}

}  // namespace
}  // namespace kelu::instance
