#include "commands/app_commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/scoped_env.h"

namespace kelu::app {
namespace {

TEST(AppInfo, TellsPlatformVersionAndWhetherTheWordProcessorCanStart) {
  test_support::TempDir folder;
  std::string office = (folder.path() / "keluoffice").string();
  std::ofstream(office) << "#!/bin/sh\n";
  test_support::ScopedEnv chosen("KELU_OFFICE_EXE", office);
  EXPECT_EQ(json::dump_compact(app_info()),
            R"({"platform":"linux","version":"0.2.0-beta.2","writer":true})");
  test_support::ScopedEnv folder_chosen("KELU_OFFICE_EXE", folder.path().string());
  EXPECT_EQ(app_info()["writer"], false);
}

}  // namespace
}  // namespace kelu::app
