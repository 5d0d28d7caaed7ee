#include "shell/gtk/operations.h"

#include <map>

#include "config/app_config.h"
#include "json/args.h"
#include "shell/gtk/dialogs.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/menus.h"
#include "shell/gtk/page_window.h"
#include "shell/paths.h"

namespace kelu::shell::gtk {

namespace {

// What an operation works with: the calling window, its arguments, its answer.
struct Call {
  PageWindow& caller;
  const std::string& name;
  const Json& args;
  const Responder& responder;

  // An optional text argument: absent or null give nothing; another type fails the call.
  bool optional_text(const char* key, std::optional<std::string>& out) const {
    const auto it = args.find(key);
    if (it == args.end() || it->is_null()) return true;
    if (it->is_string()) {
      out = it->get<std::string>();
      return true;
    }
    json::Args decoder("shell:" + name, args);
    decoder.wrong_type(key, *it, "a string");
    responder.reject(Json(decoder.error()));
    return false;
  }

  // The window an operation addresses: its "label" argument, else the calling window.
  PageWindow* target() const {
    std::optional<std::string> label;
    if (!optional_text("label", label)) return nullptr;
    if (!label) return &caller;
    PageWindow* window = caller.shell.find(*label);
    if (!window) responder.reject(Json(no_such_window(*label)));
    return window;
  }
};

using Operation = void (*)(const Call&);

void listen(const Call& call, int change) {
  json::Args decoder("shell:" + call.name, call.args);
  auto event = decoder.required_string("event");
  if (!event) return call.responder.reject(Json(decoder.error()));
  call.caller.listen(*event, change);
  call.responder.resolve(nullptr);
}

void set_title(const Call& call) {
  PageWindow* window = call.target();
  if (!window) return;
  json::Args decoder("shell:" + call.name, call.args);
  auto title = decoder.required_string("title");
  if (!title) return call.responder.reject(Json(decoder.error()));
  gtk_window_set_title(window->window, title->c_str());
  call.responder.resolve(nullptr);
}

void set_theme(const Call& call) {
  PageWindow* window = call.target();
  std::optional<std::string> theme;
  if (!window || !call.optional_text("theme", theme)) return;
  if (theme && *theme != "dark" && *theme != "light") {
    return call.responder.reject(Json("Thème inconnu : « " + *theme + " »."));
  }
  if (theme) {
    window->set_theme(*theme == "dark" ? Theme::Dark : Theme::Light);
  } else {
    window->set_theme(window->shell.system_prefers_dark() ? Theme::Dark : Theme::Light, true);
  }
  call.responder.resolve(nullptr);
}

// Runs after the answer has reached the page, so the reply never waits on a closing window.
void later(PageWindow& window, void (*action)(GtkWidget*)) {
  struct Pending {
    GtkWidget* widget;
    void (*action)(GtkWidget*);
  };
  auto* pending = new Pending{GTK_WIDGET(window.window), action};
  g_object_ref(pending->widget);
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<Pending*>(data);
        if (gtk_widget_get_realized(p->widget) || gtk_widget_get_visible(p->widget)) {
          p->action(p->widget);
        }
        return G_SOURCE_REMOVE;
      },
      pending,
      [](gpointer data) {
        auto* p = static_cast<Pending*>(data);
        g_object_unref(p->widget);
        delete p;
      });
}

void resolve_directory(const Call& call) {
  json::Args decoder("shell:" + call.name, call.args);
  auto directory = decoder.required_string("directory");
  if (!directory) return call.responder.reject(Json(decoder.error()));
  if (*directory == "home") return call.responder.resolve(g_get_home_dir());
  if (*directory == "document") {
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents) return call.responder.resolve(documents);
    return call.responder.reject(Json("Le dossier Documents est introuvable."));
  }
  call.responder.reject(Json("Dossier inconnu : « " + *directory + " »."));
}

void join(const Call& call) {
  json::Args decoder("shell:" + call.name, call.args);
  const Json* paths = decoder.required("paths");
  std::vector<std::string> parts;
  if (paths && paths->is_array()) {
    for (const Json& part : *paths) {
      if (!part.is_string()) {
        decoder.wrong_type("paths", *paths, "a sequence of strings");
        break;
      }
      parts.push_back(part.get<std::string>());
    }
  } else if (paths) {
    decoder.wrong_type("paths", *paths, "a sequence");
  }
  if (decoder.failed()) return call.responder.reject(Json(decoder.error()));
  call.responder.resolve(join_paths(parts));
}

const std::map<std::string, Operation, std::less<>>& operations() {
  static const std::map<std::string, Operation, std::less<>> table = {
      {"app.name", [](const Call& c) { c.responder.resolve(std::string(config::product)); }},
      {"app.version", [](const Call& c) { c.responder.resolve(std::string(config::version)); }},
      {"app.identifier",
       [](const Call& c) { c.responder.resolve(std::string(config::identifier)); }},
      {"event.listen", [](const Call& c) { listen(c, 1); }},
      {"event.unlisten", [](const Call& c) { listen(c, -1); }},
      {"window.list",
       [](const Call& c) {
         Json list = Json::array();
         for (const auto& window : c.caller.shell.open_windows()) {
           list.push_back(Json{{"label", window->label}});
         }
         c.responder.resolve(std::move(list));
       }},
      {"window.title",
       [](const Call& c) {
         if (PageWindow* w = c.target()) c.responder.resolve(gtk_window_get_title(w->window));
       }},
      {"window.theme",
       [](const Call& c) {
         if (PageWindow* w = c.target())
           c.responder.resolve(w->theme == Theme::Dark ? "dark" : "light");
       }},
      {"window.is_focused",
       [](const Call& c) {
         if (PageWindow* w = c.target()) c.responder.resolve(gtk_window_is_active(w->window) != 0);
       }},
      {"window.set_title", set_title},
      {"window.set_theme", set_theme},
      {"window.close",
       [](const Call& c) {
         if (PageWindow* w = c.target()) {
           c.responder.resolve(nullptr);
           later(*w, [](GtkWidget* widget) { gtk_window_close(GTK_WINDOW(widget)); });
         }
       }},
      {"window.destroy",
       [](const Call& c) {
         if (PageWindow* w = c.target()) {
           c.responder.resolve(nullptr);
           later(*w, gtk_widget_destroy);
         }
       }},
      {"window.toggle_maximize",
       [](const Call& c) {
         if (PageWindow* w = c.target()) {
           if (gtk_window_is_maximized(w->window)) {
             gtk_window_unmaximize(w->window);
           } else {
             gtk_window_maximize(w->window);
           }
           c.responder.resolve(nullptr);
         }
       }},
      {"dialog.open", [](const Call& c) { open_dialog(*c.caller.window, c.args, c.responder); }},
      {"dialog.save", [](const Call& c) { save_dialog(*c.caller.window, c.args, c.responder); }},
      {"path.resolve_directory", resolve_directory},
      {"path.join", join},
  };
  return table;
}

}  // namespace

void run_operation(PageWindow& caller, const std::string& operation, const Json& args,
                   const Responder& responder) {
  if (operation.starts_with("menu.") || operation == "resources.close") {
    if (caller.menus().run(operation, args, responder)) return;
  }
  const auto it = operations().find(operation);
  if (it == operations().end()) {
    responder.reject(Json("L'opération « " + operation + " » n'est pas prise en charge ici."));
    return;
  }
  it->second(Call{caller, operation, args, responder});
}

}  // namespace kelu::shell::gtk
