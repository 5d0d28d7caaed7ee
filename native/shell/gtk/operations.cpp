#include "shell/gtk/operations.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/quote.h"
#include "config/app_config.h"
#include "shell/gtk/dialogs.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/menus.h"
#include "shell/gtk/page_window.h"
#include "shell/paths.h"

namespace kelu::shell::gtk {

namespace {

using Operation = void (*)(OperationCall&);

// The window an operation addresses, once it has read its other arguments: its "label"
// argument, else the calling window. Nothing, and the call answered, when an argument was
// refused or the label names no open window.
PageWindow* target(OperationCall& call) {
  std::optional<std::string> label = call.args.text("label");
  if (call.refused()) return nullptr;
  if (!label) return &call.caller;
  PageWindow* window = call.caller.shell.find(*label);
  if (!window) call.responder.reject(Json(no_such_window(*label)));
  return window;
}

// An operation without arguments of its own on the window it addresses.
template <void (*act)(OperationCall&, PageWindow&)>
void on_target(OperationCall& call) {
  if (PageWindow* window = target(call)) act(call, *window);
}

// An operation on the calling window's menus.
template <void (MenuRegistry::*act)(OperationCall&)>
void on_menus(OperationCall& call) {
  (call.caller.menus().*act)(call);
}

template <int change>
void listen(OperationCall& call) {
  std::optional<std::string> event = call.args.required_text("event");
  if (call.refused()) return;
  call.caller.listen(*event, change);
  call.responder.resolve(nullptr);
}

void list_windows(OperationCall& call) {
  Json list = Json::array();
  for (const auto& window : call.caller.shell.open_windows())
    list.push_back(Json{{"label", window->label}});
  call.responder.resolve(std::move(list));
}

void set_title(OperationCall& call) {
  std::optional<std::string> title = call.args.required_text("title");
  PageWindow* window = target(call);
  if (!window) return;
  gtk_window_set_title(window->window, title->c_str());
  call.responder.resolve(nullptr);
}

void set_theme(OperationCall& call) {
  std::optional<std::string> theme = call.args.text("theme");
  PageWindow* window = target(call);
  if (!window) return;
  if (theme && *theme != "dark" && *theme != "light") {
    return call.responder.reject(Json("Thème inconnu : " + base::guillemets(*theme) + "."));
  }
  if (theme) {
    window->set_theme(*theme == "dark" ? Theme::Dark : Theme::Light);
  } else {
    window->set_theme(window->shell.system_prefers_dark() ? Theme::Dark : Theme::Light, true);
  }
  call.responder.resolve(nullptr);
}

// Runs after the answer has reached the page, so the reply never waits on a closing window.
void after_the_answer(PageWindow& window, void (*action)(GtkWidget*)) {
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

void title(OperationCall& call, PageWindow& window) {
  call.responder.resolve(gtk_window_get_title(window.window));
}

void theme(OperationCall& call, PageWindow& window) {
  call.responder.resolve(window.theme == Theme::Dark ? "dark" : "light");
}

void is_focused(OperationCall& call, PageWindow& window) {
  call.responder.resolve(gtk_window_is_active(window.window) != 0);
}

void close(OperationCall& call, PageWindow& window) {
  call.responder.resolve(nullptr);
  after_the_answer(window, [](GtkWidget* widget) { gtk_window_close(GTK_WINDOW(widget)); });
}

void destroy(OperationCall& call, PageWindow& window) {
  call.responder.resolve(nullptr);
  after_the_answer(window, gtk_widget_destroy);
}

void toggle_maximize(OperationCall& call, PageWindow& window) {
  if (gtk_window_is_maximized(window.window)) {
    gtk_window_unmaximize(window.window);
  } else {
    gtk_window_maximize(window.window);
  }
  call.responder.resolve(nullptr);
}

void resolve_directory(OperationCall& call) {
  std::optional<std::string> directory = call.args.required_text("directory");
  if (call.refused()) return;
  if (*directory == "home") return call.responder.resolve(g_get_home_dir());
  if (*directory == "document") {
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents) return call.responder.resolve(documents);
    return call.responder.reject(Json("Le dossier Documents est introuvable."));
  }
  call.responder.reject(Json("Dossier inconnu : " + base::guillemets(*directory) + "."));
}

void join(OperationCall& call) {
  std::optional<std::vector<std::string>> paths = call.args.required_texts("paths");
  if (call.refused()) return;
  call.responder.resolve(join_paths(*paths));
}

template <const std::string_view& value>
void answer_text(OperationCall& call) {
  call.responder.resolve(std::string(value));
}

// Every shell operation this shell carries out, by name.
const std::map<std::string, Operation, std::less<>>& operations() {
  static const std::map<std::string, Operation, std::less<>> table = {
      {"app.name", answer_text<config::product>},
      {"app.version", answer_text<config::version>},
      {"app.identifier", answer_text<config::identifier>},
      {"event.listen", listen<1>},
      {"event.unlisten", listen<-1>},
      {"window.list", list_windows},
      {"window.title", on_target<title>},
      {"window.theme", on_target<theme>},
      {"window.is_focused", on_target<is_focused>},
      {"window.set_title", set_title},
      {"window.set_theme", set_theme},
      {"window.close", on_target<close>},
      {"window.destroy", on_target<destroy>},
      {"window.toggle_maximize", on_target<toggle_maximize>},
      {"dialog.open", open_dialog},
      {"dialog.save", save_dialog},
      {"path.resolve_directory", resolve_directory},
      {"path.join", join},
      {"menu.new", on_menus<&MenuRegistry::create>},
      {"menu.append", on_menus<&MenuRegistry::append>},
      {"menu.prepend", on_menus<&MenuRegistry::prepend>},
      {"menu.insert", on_menus<&MenuRegistry::insert>},
      {"menu.items", on_menus<&MenuRegistry::items>},
      {"menu.remove", on_menus<&MenuRegistry::remove>},
      {"menu.remove_at", on_menus<&MenuRegistry::remove_at>},
      {"menu.text", on_menus<&MenuRegistry::text>},
      {"menu.set_text", on_menus<&MenuRegistry::set_text>},
      {"menu.is_enabled", on_menus<&MenuRegistry::is_enabled>},
      {"menu.set_enabled", on_menus<&MenuRegistry::set_enabled>},
      {"menu.is_checked", on_menus<&MenuRegistry::is_checked>},
      {"menu.set_checked", on_menus<&MenuRegistry::set_checked>},
      // One menu bar per window here: the application menu (macOS) is the window's menu.
      {"menu.set_as_window_menu", on_menus<&MenuRegistry::set_as_window_menu>},
      {"menu.set_as_app_menu", on_menus<&MenuRegistry::set_as_window_menu>},
      {"resources.close", on_menus<&MenuRegistry::release>},
  };
  return table;
}

}  // namespace

void run_operation(PageWindow& caller, const std::string& operation, const Json& args,
                   const Responder& responder) {
  const auto it = operations().find(operation);
  if (it == operations().end()) {
    responder.reject(
        Json("L'opération " + base::guillemets(operation) + " n'est pas prise en charge ici."));
    return;
  }
  OperationCall call{caller, OperationArgs(operation, args), responder};
  it->second(call);
}

}  // namespace kelu::shell::gtk
