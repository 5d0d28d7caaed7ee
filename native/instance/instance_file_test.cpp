#include "instance/instance_file.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelu::instance {
namespace {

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
