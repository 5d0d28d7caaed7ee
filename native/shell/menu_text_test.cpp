#include "shell/menu_text.h"

#include <gtest/gtest.h>

namespace kelu::shell {
namespace {

TEST(MenuText, MnemonicsTakeGtkForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Fichier", "_Fichier"},
      {"&Édition", "_Édition"},
      {"Noir && blanc", "Noir & blanc"},
      {"a_b.txt", "a__b.txt"},
      {"1. a&&b — /x/a&&b", "1. a&b — /x/a&b"},
      {"Sans", "Sans"},
  };
  for (const auto& [label, expected] : cases) EXPECT_EQ(gtk_mnemonic(label), expected) << label;
}

TEST(MenuText, AcceleratorsTakeGtkForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"CmdOrCtrl+N", "<Control>n"},
      {"CmdOrCtrl+Shift+S", "<Control><Shift>s"},
      {"CmdOrCtrl+Alt+S", "<Control><Alt>s"},
      {"F7", "F7"},
      {"Shift+F3", "<Shift>F3"},
      {"CmdOrCtrl+=", "<Control>equal"},
      {"CmdOrCtrl+-", "<Control>minus"},
      {"CmdOrCtrl++", "<Control>plus"},
      {"CmdOrCtrl+0", "<Control>0"},
      {"Alt+Up", "<Alt>Up"},
  };
  for (const auto& [accelerator, expected] : cases) {
    EXPECT_EQ(gtk_accelerator(accelerator), expected) << accelerator;
  }
  for (const char* refused : {"", "Hyper+A", "CmdOrCtrl+", "CmdOrCtrl+Fx", "F99", "Ctrl+AB"}) {
    EXPECT_EQ(gtk_accelerator(refused), std::nullopt) << refused;
  }
}

}  // namespace
}  // namespace kelu::shell
