#include "kelucorrect/status.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/scoped_env.h"

namespace kelu::kelucorrect {
namespace {

TEST(CheckerConfigPath, FollowsAppDataThenTheHomeFolder) {
  struct Case {
    const char* appdata;
    const char* home;
    const char* userprofile;
    const char* path;
  } cases[] = {
      {"/home/u1/AppData/Roaming", "/home/h", nullptr,
       "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {"/home/u1/AppData/Roaming/", nullptr, nullptr,
       "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {nullptr, nullptr, "/home/u1", "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {nullptr, "/home/u1", "/ailleurs", "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {"", "/home/u1", nullptr, "Tarvine/kelucorrect.json"},
      {nullptr, "", "/home/u1", "AppData/Roaming/Tarvine/kelucorrect.json"},
      {nullptr, nullptr, nullptr, "AppData/Roaming/Tarvine/kelucorrect.json"},
  };
  for (const auto& c : cases) {
    auto value = [](const char* text) {
      return text ? std::optional<std::string>(text) : std::nullopt;
    };
    test_support::ScopedEnv appdata("APPDATA", value(c.appdata));
    test_support::ScopedEnv home("HOME", value(c.home));
    test_support::ScopedEnv userprofile("USERPROFILE", value(c.userprofile));
    EXPECT_EQ(checker_config_path(), c.path) << (c.appdata ? c.appdata : "(APPDATA unset)");
  }
}

}  // namespace
}  // namespace kelu::kelucorrect
