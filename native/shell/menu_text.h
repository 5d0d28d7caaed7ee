#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelu::shell {

// A menu label with "&" before its mnemonic letter ("&&" shows one "&") in GTK's form, where
// "_" marks the mnemonic and "__" shows one "_".
std::string gtk_mnemonic(std::string_view label);

// An accelerator of the menu template ("CmdOrCtrl+Shift+S": modifiers CmdOrCtrl, Ctrl, Shift,
// Alt, then one key) in GTK's accelerator form ("<Control><Shift>s"); nothing when a part is
// not understood.
std::optional<std::string> gtk_accelerator(std::string_view accelerator);

}  // namespace kelu::shell
