#include "app/windows.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shell/testing/fake_shell.h"
#include "testing/temp_dir.h"

namespace kelu::app {
namespace {

using Labels = std::vector<std::string>;

class Windows : public ::testing::Test {
 protected:
  Windows() : state_(folder_.path()) {}

  void write_prefs(const std::string& text) {
    std::ofstream(folder_.path() / "preferences.json", std::ios::binary) << text;
  }

  test_support::TempDir folder_;
  AppState state_;
  shell::testing::FakeShell shell_;
};

TEST_F(Windows, LabelsAreNumberedByOpeningAttempt) {
  EXPECT_TRUE(open_main_window(shell_, state_, {}).ok());
  shell_.fail_next_build("refusée");
  base::Status failed = open_main_window(shell_, state_, {"/lost"});
  EXPECT_EQ(failed.error, "refusée");
  EXPECT_EQ(state_.last_focused(), "main");  // a failed opening records nothing
  EXPECT_TRUE(open_main_window(shell_, state_, {}).ok());

  Labels attempted;
  for (const auto& settings : shell_.built()) attempted.push_back(settings.label);
  EXPECT_EQ(attempted, (Labels{"main", "w1", "w2"}));
  EXPECT_EQ(shell_.windows(), (Labels{"main", "w2"}));
  EXPECT_EQ(state_.last_focused(), "w2");
  EXPECT_EQ(state_.take_launches("w1"), Labels{"/lost"});  // left behind, never taken
}

TEST_F(Windows, EveryWindowShowsThePageWithItsFixedSettings) {
  ASSERT_TRUE(open_main_window(shell_, state_, {}).ok());
  const shell::WindowSettings settings = shell_.built().at(0);
  EXPECT_EQ(settings.page, "index.html");
  EXPECT_EQ(settings.title, "KeluText");
  EXPECT_EQ(settings.width, 1000);
  EXPECT_EQ(settings.height, 720);
  EXPECT_EQ(settings.min_width, 480);
  EXPECT_EQ(settings.min_height, 320);
  EXPECT_TRUE(settings.icon_png.starts_with("\x89PNG\r\n\x1A\n"));
}

TEST_F(Windows, FilesAreQueuedUnderTheNewLabelBeforeTheWindowExists) {
  ASSERT_TRUE(open_main_window(shell_, state_, {"/b", "/a", "/b"}).ok());
  ASSERT_TRUE(open_main_window(shell_, state_, {}).ok());
  EXPECT_EQ(state_.take_launches("main"), (Labels{"/b", "/a", "/b"}));
  EXPECT_EQ(state_.take_launches("main"), Labels{});
  EXPECT_EQ(state_.take_launches("w1"), Labels{});
}

TEST_F(Windows, DarkOnlyForTheExactWordDarkInAPreferencesObject) {
  struct Case {
    std::optional<std::string> prefs;
    shell::Theme theme;
  };
  const Case cases[] = {
      {R"({"theme":"dark","fontSize":14})", shell::Theme::Dark},
      {"\n {\"theme\": \"dark\"} \n", shell::Theme::Dark},
      {R"({"theme":"light"})", shell::Theme::Light},
      {R"({"theme":"Dark"})", shell::Theme::Light},
      {R"({"theme":"DARK"})", shell::Theme::Light},
      {R"({"theme":"system"})", shell::Theme::Light},
      {R"({"theme":1})", shell::Theme::Light},
      {R"({"theme":["dark"]})", shell::Theme::Light},
      {R"({})", shell::Theme::Light},
      {R"(["dark"])", shell::Theme::Light},
      {R"("dark")", shell::Theme::Light},
      {R"({"theme":"dark"} x)", shell::Theme::Light},
      {"not json", shell::Theme::Light},
      {std::nullopt, shell::Theme::Light},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(folder_.path() / "preferences.json");
    if (c.prefs) write_prefs(*c.prefs);
    ASSERT_TRUE(open_main_window(shell_, state_, {}).ok());
    EXPECT_EQ(shell_.built().back().theme, c.theme) << c.prefs.value_or("(no file)");
  }
}

TEST_F(Windows, FocusGainedIsRecordedOtherEventsAreNot) {
  on_window_event(shell_, state_, {"w3", shell::WindowEventKind::FocusGained});
  EXPECT_EQ(state_.last_focused(), "w3");
  on_window_event(shell_, state_, {"main", shell::WindowEventKind::FocusGained});
  on_window_event(shell_, state_, {"w3", shell::WindowEventKind::FocusLost});
  on_window_event(shell_, state_, {"w3", shell::WindowEventKind::Destroyed});
  EXPECT_EQ(state_.last_focused(), "main");
  on_window_event(shell_, state_, {"main", shell::WindowEventKind::Destroyed});
  EXPECT_EQ(state_.last_focused(), "main");  // kept after the window closed
}

}  // namespace
}  // namespace kelu::app
