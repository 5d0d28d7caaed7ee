#include "shell/gtk/web_extension.h"

#include <filesystem>
#include <string>

#include "shell/bridge_request.h"
#include "shell/module_path.h"

namespace kelu::shell::gtk {

namespace {

// Both come from the build: the module's file name and the install's library folder, relative
// to the installation's root.
constexpr const char* kModule = KELU_WEB_EXTENSION_FILE;
constexpr const char* kInstalledFolder = KELU_WEB_EXTENSION_LIBDIR;

void on_initialize(WebKitWebContext* context, gpointer data) {
  webkit_web_context_set_web_extensions_directory(context, static_cast<const char*>(data));
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(st)", std::string(page_origin()).c_str(),
                             static_cast<guint64>(kBulkThreshold)));
}

}  // namespace

void load_web_extension(WebKitWebContext* context) {
  const std::string module = find_module(kModule, kInstalledFolder);
  if (module.empty()) return;
  const std::string folder = std::filesystem::path(module).parent_path().string();
  // Where the web process runs in a sandbox, it must be let into the folder.
  if (webkit_web_context_get_sandbox_enabled(context))
    webkit_web_context_add_path_to_sandbox(context, folder.c_str(), TRUE);
  g_signal_connect_data(
      context, "initialize-web-extensions", G_CALLBACK(on_initialize), g_strdup(folder.c_str()),
      [](gpointer data, GClosure*) { g_free(data); }, G_CONNECT_DEFAULT);
}

}  // namespace kelu::shell::gtk
