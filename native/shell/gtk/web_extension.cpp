#include "shell/gtk/web_extension.h"

#include <string>

#include "shell/bridge_request.h"

namespace kelu::shell::gtk {

namespace {

// Both come from the build: the module's file name and the install's library folder, relative
// to the installation's root.
constexpr const char* kModule = KELU_WEB_EXTENSION_FILE;
constexpr const char* kInstalledFolder = KELU_WEB_EXTENSION_LIBDIR;

bool holds_module(const std::string& folder) {
  gchar* path = g_build_filename(folder.c_str(), kModule, nullptr);
  const bool found = g_file_test(path, G_FILE_TEST_IS_REGULAR);
  g_free(path);
  return found;
}

void on_initialize(WebKitWebContext* context, gpointer data) {
  webkit_web_context_set_web_extensions_directory(context, static_cast<const char*>(data));
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(st)", std::string(page_origin()).c_str(),
                             static_cast<guint64>(kBulkThreshold)));
}

// The executable's folder or the installation's library folder, whichever holds the module;
// empty when neither does.
std::string web_extension_folder() {
  gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (!executable) return {};
  gchar* own = g_path_get_dirname(executable);
  gchar* installed = g_build_filename(own, "..", kInstalledFolder, nullptr);
  std::string folder;
  for (const gchar* candidate :
       {static_cast<const gchar*>(own), static_cast<const gchar*>(installed)}) {
    if (holds_module(candidate)) {
      gchar* canonical = g_canonicalize_filename(candidate, nullptr);
      folder = canonical;
      g_free(canonical);
      break;
    }
  }
  g_free(installed);
  g_free(own);
  g_free(executable);
  return folder;
}

}  // namespace

void load_web_extension(WebKitWebContext* context) {
  const std::string folder = web_extension_folder();
  if (folder.empty()) return;
  // Where the web process runs in a sandbox, it must be let into the folder.
  if (webkit_web_context_get_sandbox_enabled(context))
    webkit_web_context_add_path_to_sandbox(context, folder.c_str(), TRUE);
  g_signal_connect_data(
      context, "initialize-web-extensions", G_CALLBACK(on_initialize), g_strdup(folder.c_str()),
      [](gpointer data, GClosure*) { g_free(data); }, G_CONNECT_DEFAULT);
}

}  // namespace kelu::shell::gtk
