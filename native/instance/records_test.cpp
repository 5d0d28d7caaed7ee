// The two records of the hand-over as they cross files and sockets.
#include <gtest/gtest.h>

#include <optional>

#include "instance/instance_file.h"
#include "instance/launch.h"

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

TEST(EndpointRecord, WrittenCompactWithoutLineFeed) {
  EXPECT_EQ(endpoint_text({4321, "ab01"}), R"({"port":4321,"token":"ab01"})");
}

TEST(EndpointRecord, Reading) {
  struct Case {
    std::string text;
    std::optional<Endpoint> endpoint;
  };
  const Case cases[] = {
      {R"({"port":4321,"token":"t"})", Endpoint{4321, "t"}},
      {R"({"token":"t","port":0,"pid":9})", Endpoint{0, "t"}},
      {R"([65535,"t"])", Endpoint{65535, "t"}},
      {"{\"port\":1,\"token\":\"t\"}\n\n", Endpoint{1, "t"}},
      {R"({"port":1,"port":2,"token":"t"})", std::nullopt},
      {R"({"port":1})", std::nullopt},
      {R"({"token":"t"})", std::nullopt},
      {R"({"port":65536,"token":"t"})", std::nullopt},
      {R"({"port":-1,"token":"t"})", std::nullopt},
      {R"({"port":1.5,"token":"t"})", std::nullopt},
      {R"({"port":"1","token":"t"})", std::nullopt},
      {R"({"port":1,"token":2})", std::nullopt},
      {R"([1])", std::nullopt},
      {R"([1,"t","x"])", std::nullopt},
      {R"({"port":1,"token":"t"}x)", std::nullopt},
      {"\xEF\xBB\xBF{\"port\":1,\"token\":\"t\"}", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_endpoint(c.text), c.endpoint) << c.text;
}

}  // namespace
}  // namespace kelu::instance
