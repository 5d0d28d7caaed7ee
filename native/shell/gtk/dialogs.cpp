#include "shell/gtk/dialogs.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/file_filter.h"
#include "shell/gtk/page_window.h"

namespace kelu::shell::gtk {

namespace {

// What both dialogs are given; every key may be absent.
struct DialogOptions {
  std::string title;
  std::string default_path;
  bool multiple = false;
  bool directory = false;
  struct Filter {
    std::string name;
    std::vector<std::string> extensions;
  };
  std::vector<Filter> filters;
};

// Reads the options with the operations' one policy; a value of another type, in a filter too,
// refuses the call.
DialogOptions read_options(OperationArgs& args) {
  DialogOptions options;
  options.title = args.text("title").value_or("");
  options.default_path = args.text("defaultPath").value_or("");
  options.multiple = args.flag("multiple").value_or(false);
  options.directory = args.flag("directory").value_or(false);
  for (const Json& entry : args.objects("filters").value_or(std::vector<Json>{})) {
    OperationArgs filter(args.operation(), entry);
    std::string name = filter.text("name").value_or("");
    std::vector<std::string> extensions =
        filter.texts("extensions").value_or(std::vector<std::string>{});
    if (filter.failed()) {
      args.fail(filter.error());
      break;
    }
    options.filters.push_back({std::move(name), std::move(extensions)});
  }
  return options;
}

void add_filters(GtkFileChooser* chooser, const DialogOptions& options) {
  for (const DialogOptions::Filter& entry : options.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, entry.name.c_str());
    for (const std::string& extension : entry.extensions)
      gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// defaultPath names a folder to start in, or a file whose folder and name are proposed.
void apply_default_path(GtkFileChooser* chooser, const DialogOptions& options, bool propose_name) {
  const std::filesystem::path path = options.default_path;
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

void show(OperationCall& call, GtkFileChooserAction open_action, const char* fallback_title,
          const char* accept) {
  const DialogOptions options = read_options(call.args);
  if (call.refused()) return;
  const bool saving = open_action == GTK_FILE_CHOOSER_ACTION_SAVE;
  const GtkFileChooserAction action =
      !saving && options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : open_action;
  const bool multiple = !saving && options.multiple;
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(options.title.empty() ? fallback_title : options.title.c_str(),
                                  call.caller.window, action, accept, "Annuler");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, saving);
  add_filters(chooser, options);
  apply_default_path(chooser, options, saving);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  auto* pending = new Pending{call.responder, multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void open_dialog(OperationCall& call) {
  show(call, GTK_FILE_CHOOSER_ACTION_OPEN, "Ouvrir", "_Ouvrir");
}

void save_dialog(OperationCall& call) {
  show(call, GTK_FILE_CHOOSER_ACTION_SAVE, "Enregistrer", "_Enregistrer");
}

}  // namespace kelu::shell::gtk
