#include "config/grants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace kelu::config {
namespace {

const char* const kWindows[] = {"main", "w1", "w2", "w17"};

TEST(Grants, OperationsThePageUsesAreGrantedToEveryWindow) {
  const char* const used[] = {"dialog.open",
                              "dialog.save",
                              "event.listen",
                              "event.unlisten",
                              "window.list",
                              "window.close",
                              "window.destroy",
                              "window.set_title",
                              "window.set_theme",
                              "path.resolve_directory",
                              "path.join",
                              "menu.new",
                              "menu.set_as_window_menu",
                              "menu.set_checked"};
  for (const char* window : kWindows) {
    for (const char* operation : used) {
      EXPECT_TRUE(granted(operation, window)) << operation << " for " << window;
    }
  }
}

TEST(Grants, OperationsOutsideTheListAreRefused) {
  const char* const refused[] = {"window.minimize", "window.show",      "window.set_focus",
                                 "window.set_size", "window.set_icon",  "window.create",
                                 "dialog.message",  "dialog.ask",       "webview.set_zoom",
                                 "fs.read_file",    "shell.execute",    "",
                                 "window.*",        "Window.set_title", "window.set_title "};
  for (const char* window : kWindows) {
    for (const char* operation : refused) {
      EXPECT_FALSE(granted(operation, window)) << operation << " for " << window;
    }
  }
}

TEST(Grants, TableHoldsEachOperationOnceByRole) {
  std::set<std::string_view> operations;
  std::map<std::string_view, int> by_role;
  for (const Grant& grant : grants()) {
    EXPECT_TRUE(operations.insert(grant.operation).second) << grant.operation;
    EXPECT_EQ(grant.window, "*");
    ++by_role[grant.role];
  }
  const std::map<std::string_view, int> expected = {{"application information", 8},
                                                    {"file dialogs", 2},
                                                    {"events", 4},
                                                    {"images", 5},
                                                    {"native menus", 22},
                                                    {"paths", 8},
                                                    {"resources", 1},
                                                    {"tray", 12},
                                                    {"web views", 4},
                                                    {"windows", 32}};
  EXPECT_EQ(by_role, expected);
}

}  // namespace
}  // namespace kelu::config
