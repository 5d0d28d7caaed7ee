#include "commands/app_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "app/running_application.h"
#include "shell/testing/fake_shell.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace kelu::commands {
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

TEST(NewWindow, AnswersNullOrTheShellsError) {
  test_support::TempDir folder;
  app::AppState state(folder.path());
  app::RunningApplication app(state);
  shell::testing::FakeShell shell;
  std::vector<std::pair<bool, shell::Json>> answers;
  shell::Responder responder(
      [&](bool accepted, std::string text) { answers.emplace_back(accepted, *json::parse(text)); });
  deliver(responder, new_window(app, shell, {"/a"}));
  shell.fail_next_build("pas de fenêtre");
  shell::Responder second(
      [&](bool accepted, std::string text) { answers.emplace_back(accepted, *json::parse(text)); });
  deliver(second, new_window(app, shell, {}));

  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].first);
  EXPECT_TRUE(answers[0].second.is_null());
  EXPECT_FALSE(answers[1].first);
  EXPECT_EQ(answers[1].second, "pas de fenêtre");
  EXPECT_EQ(state.take_launches("main"), std::vector<std::string>{"/a"});
}

}  // namespace
}  // namespace kelu::commands
