#include "app/data_dir.h"

#include <gtest/gtest.h>

#include <optional>

#include "testing/scoped_env.h"

namespace kelu::app {
namespace {

using test_support::ScopedEnv;
using Value = std::optional<std::string>;

TEST(DataDir, VariablesCountWhenPresentEvenEmpty) {
  struct Case {
    Value appdata, home, userprofile;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/roaming", "/home/u", "/profile", "/roaming/ca.tarvine.text"},
      {std::nullopt, "/home/u", "/profile", "/home/u/AppData/Roaming/ca.tarvine.text"},
      {std::nullopt, std::nullopt, "/profile", "/profile/AppData/Roaming/ca.tarvine.text"},
      {"", "/home/u", "/profile", "ca.tarvine.text"},
      {std::nullopt, "", "/profile", "AppData/Roaming/ca.tarvine.text"},
      {std::nullopt, std::nullopt, "", "AppData/Roaming/ca.tarvine.text"},
  };
  for (const Case& c : cases) {
    ScopedEnv appdata("APPDATA", c.appdata);
    ScopedEnv home("HOME", c.home);
    ScopedEnv profile("USERPROFILE", c.userprofile);
    EXPECT_EQ(roaming_data_dir("ca.tarvine.text"), c.expected)
        << c.appdata.value_or("(unset)") << " " << c.home.value_or("(unset)") << " "
        << c.userprofile.value_or("(unset)");
  }
}

TEST(DataDir, WithoutAnyVariableTheTemporaryFolderIsHome) {
  ScopedEnv appdata("APPDATA", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  ScopedEnv profile("USERPROFILE", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", "/var/tmp");
  EXPECT_EQ(roaming_data_dir("ca.tarvine.text"), "/var/tmp/AppData/Roaming/ca.tarvine.text");
}

}  // namespace
}  // namespace kelu::app
