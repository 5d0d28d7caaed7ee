#include "app/shell_module.h"

#include <dlfcn.h>

#include <string>

#include "shell/module_path.h"

namespace kelu::app {

namespace {

// Both come from the build: the module's file name and the install's library folder, relative
// to the installation's root.
constexpr const char* kModule = KELU_SHELL_MODULE_FILE;
constexpr const char* kInstalledFolder = KELU_MODULE_LIBDIR;

}  // namespace

shell::BuildOutcome open_desktop_shell() {
  const std::string module = shell::find_module(kModule, kInstalledFolder);
  if (module.empty()) {
    return {nullptr, "le module d'affichage " + std::string(kModule) + " est introuvable"};
  }
  // Lazy binding: the toolkit's functions are bound as they are first called, not all before
  // the first window. The module stays loaded until the process ends.
  void* handle = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    return {nullptr, "le module d'affichage ne se charge pas (" + std::string(::dlerror()) + ")"};
  }
  auto entry =
      reinterpret_cast<shell::DesktopShellEntry>(::dlsym(handle, shell::desktop_shell_entry));
  if (!entry) return {nullptr, "le module d'affichage " + module + " est incomplet"};
  shell::BuildOutcome outcome;
  entry(&outcome);
  return outcome;
}

}  // namespace kelu::app
