#include "shell/gtk/dialogs.h"

#include <filesystem>
#include <string>

#include "shell/file_filter.h"

namespace kelu::shell::gtk {

namespace {

std::string text_option(const Json& options, const char* key) {
  const auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag_option(const Json& options, const char* key) {
  const auto it = options.find(key);
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

void add_filters(GtkFileChooser* chooser, const Json& options) {
  const auto filters = options.find("filters");
  if (filters == options.end() || !filters->is_array()) return;
  for (const Json& entry : *filters) {
    if (!entry.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_option(entry, "name").c_str());
    if (const auto extensions = entry.find("extensions");
        extensions != entry.end() && extensions->is_array()) {
      for (const Json& extension : *extensions) {
        if (!extension.is_string()) continue;
        gtk_file_filter_add_pattern(filter,
                                    extension_pattern(extension.get<std::string>()).c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// defaultPath names a folder to start in, or a file whose folder and name are proposed.
void apply_default_path(GtkFileChooser* chooser, const Json& options, bool propose_name) {
  const std::filesystem::path path = text_option(options, "defaultPath");
  if (path.empty()) return;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (path.has_parent_path())
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  if (propose_name) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
}

struct Pending {
  Responder responder;
  bool multiple;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  Json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    Json paths = Json::array();
    for (GSList* file = files; file; file = file->next) {
      paths.push_back(static_cast<const char*>(file->data));
    }
    g_slist_free_full(files, g_free);
    if (pending->multiple) {
      answer = std::move(paths);
    } else if (!paths.empty()) {
      answer = paths.front();
    }
  }
  pending->responder.resolve(std::move(answer));
  delete pending;
  g_object_unref(dialog);
}

void show(GtkWindow& parent, GtkFileChooserAction action, const char* fallback_title,
          const char* accept, const Json& options, const Responder& responder, bool multiple) {
  const std::string title = text_option(options, "title");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.empty() ? fallback_title : title.c_str(), &parent, action, accept, "Annuler");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, action == GTK_FILE_CHOOSER_ACTION_SAVE);
  add_filters(chooser, options);
  apply_default_path(chooser, options, action == GTK_FILE_CHOOSER_ACTION_SAVE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  auto* pending = new Pending{responder, multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void open_dialog(GtkWindow& parent, const Json& options, const Responder& responder) {
  const bool folders = flag_option(options, "directory");
  show(parent, folders ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
       "Ouvrir", "_Ouvrir", options, responder, flag_option(options, "multiple"));
}

void save_dialog(GtkWindow& parent, const Json& options, const Responder& responder) {
  show(parent, GTK_FILE_CHOOSER_ACTION_SAVE, "Enregistrer", "_Enregistrer", options, responder,
       false);
}

}  // namespace kelu::shell::gtk
