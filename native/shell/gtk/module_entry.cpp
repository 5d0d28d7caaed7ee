// The one symbol the desktop shell's module shows: the program opens the module once it knows
// it is the running instance, and builds the shell through it.
#include "shell/shell.h"

extern "C" __attribute__((visibility("default"))) void kelu_build_desktop_shell(
    kelu::shell::BuildOutcome* outcome) {
  *outcome = kelu::shell::build_desktop_shell();
}

// The entry keeps the type the program calls it with.
static_assert(std::is_same_v<decltype(&kelu_build_desktop_shell), kelu::shell::DesktopShellEntry>);
