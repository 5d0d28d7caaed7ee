#include "shell/gtk/menus.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/quote.h"
#include "shell/gtk/page_window.h"
#include "shell/menu_text.h"

namespace kelu::shell::gtk {

namespace {

constexpr const char* kRidKey = "kelu-rid";
constexpr std::string_view kMenuEvent = "kelu:menu";
constexpr const char* kNoItems = "Cet objet de menu ne contient pas d'éléments.";
constexpr const char* kNoText = "Cet objet de menu n'a pas de texte.";
constexpr const char* kNoMark = "Cet élément de menu ne porte pas de coche.";

int rid_of(GtkWidget* widget) {
  return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kRidKey));
}

// The container that holds a menu object's items: the bar itself, or a submenu's menu.
GtkMenuShell* shell_of(GtkWidget* widget) {
  if (GTK_IS_MENU_SHELL(widget)) return GTK_MENU_SHELL(widget);
  if (GTK_IS_MENU_ITEM(widget)) {
    GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget));
    if (submenu) return GTK_MENU_SHELL(submenu);
  }
  return nullptr;
}

struct Activation {
  PageWindow* window;
  int rid;
};

void on_activate(GtkMenuItem*, Activation* activation) {
  activation->window->send(kMenuEvent, Json{{"rid", activation->rid}});
}

void on_editing(GtkMenuItem* item, WebKitWebView* view) {
  const char* command = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "kelu-edit"));
  webkit_web_view_execute_editing_command(view, command);
}

// Shows the shortcut next to the label without taking the key from the page.
void show_shortcut(GtkWidget* item, const char* accelerator) {
  guint key = 0;
  GdkModifierType modifiers{};
  gtk_accelerator_parse(accelerator, &key, &modifiers);
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  if (GTK_IS_ACCEL_LABEL(label)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, modifiers);
}

// What menu.new makes: its kind and the options of items.
struct MenuObject {
  std::string kind;
  std::string text;  // with the GTK mnemonic mark
  bool checked = false;
  bool enabled = true;
  std::string accelerator;
};

// A position argument within what GTK counts in.
int position_of(std::int64_t position) {
  return static_cast<int>(std::clamp<std::int64_t>(position, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::string no_such_object(std::int64_t rid) {
  return "L'objet de menu " + std::to_string(rid) + " n'existe pas.";
}

// A fresh widget of that kind; null for a kind this shell does not make.
GtkWidget* make_widget(const MenuObject& object, GtkAccelGroup* accelerators, WebKitWebView* view) {
  const std::string& kind = object.kind;
  if (kind == "menubar") return gtk_menu_bar_new();
  if (kind == "submenu") {
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(object.text.c_str());
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), accelerators);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), menu);
    return widget;
  }
  if (kind == "item" || kind == "check") {
    GtkWidget* widget = kind == "check" ? gtk_check_menu_item_new_with_mnemonic(object.text.c_str())
                                        : gtk_menu_item_new_with_mnemonic(object.text.c_str());
    if (kind == "check")
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), object.checked);
    gtk_widget_set_sensitive(widget, object.enabled);
    // The item forwards its command to the page, so the native shortcut may take the key the
    // page leaves.
    if (!object.accelerator.empty()) {
      if (auto parsed = gtk_accelerator(object.accelerator)) {
        guint key = 0;
        GdkModifierType modifiers{};
        gtk_accelerator_parse(parsed->c_str(), &key, &modifiers);
        if (key)
          gtk_widget_add_accelerator(widget, "activate", accelerators, key, modifiers,
                                     GTK_ACCEL_VISIBLE);
      }
    }
    return widget;
  }
  if (kind == "separator") return gtk_separator_menu_item_new();
  if (kind == "cut" || kind == "copy" || kind == "paste") {
    // The editor keeps its own keys for these: the shortcut is shown, never taken.
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(object.text.c_str());
    const char* command = kind == "cut"    ? WEBKIT_EDITING_COMMAND_CUT
                          : kind == "copy" ? WEBKIT_EDITING_COMMAND_COPY
                                           : WEBKIT_EDITING_COMMAND_PASTE;
    g_object_set_data(G_OBJECT(widget), "kelu-edit", const_cast<char*>(command));
    g_signal_connect(widget, "activate", G_CALLBACK(on_editing), view);
    show_shortcut(widget, kind == "cut"    ? "<Control>x"
                          : kind == "copy" ? "<Control>c"
                                           : "<Control>v");
    return widget;
  }
  return nullptr;
}

// The children of a menu shell, in order.
std::vector<GtkWidget*> children_of(GtkMenuShell* shell) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  std::vector<GtkWidget*> items;
  for (GList* child = children; child; child = child->next)
    items.push_back(GTK_WIDGET(child->data));
  g_list_free(children);
  return items;
}

bool holds_items(GtkWidget* widget) {
  return shell_of(widget) != nullptr;
}
bool has_text(GtkWidget* widget) {
  return GTK_IS_MENU_ITEM(widget);
}
bool has_mark(GtkWidget* widget) {
  return GTK_IS_CHECK_MENU_ITEM(widget);
}
bool is_bar(GtkWidget* widget) {
  return GTK_IS_MENU_BAR(widget);
}

}  // namespace

MenuRegistry::MenuRegistry(PageWindow& window)
    : window_(window), accelerators_(gtk_accel_group_new()) {
  gtk_window_add_accel_group(window.window, accelerators_);
}

MenuRegistry::~MenuRegistry() {
  for (auto& [rid, widget] : entries_) g_object_unref(widget);
  g_object_unref(accelerators_);
}

int MenuRegistry::add(GtkWidget* widget) {
  const int rid = next_id_++;
  g_object_ref_sink(widget);
  g_object_set_data(G_OBJECT(widget), kRidKey, GINT_TO_POINTER(rid));
  entries_.emplace(rid, widget);
  return rid;
}

GtkWidget* MenuRegistry::found(OperationCall& call, std::optional<std::int64_t> rid,
                               bool (*fits)(GtkWidget*), const char* misfit) {
  if (call.refused()) return nullptr;
  const auto it = *rid >= std::numeric_limits<int>::min() && *rid <= std::numeric_limits<int>::max()
                      ? entries_.find(static_cast<int>(*rid))
                      : entries_.end();
  if (it == entries_.end()) {
    call.responder.reject(Json(no_such_object(*rid)));
    return nullptr;
  }
  if (fits && !fits(it->second)) {
    call.responder.reject(Json(misfit));
    return nullptr;
  }
  return it->second;
}

base::Status MenuRegistry::attach(GtkWidget* menu, const std::vector<std::int64_t>& items,
                                  int position) {
  GtkMenuShell* shell = shell_of(menu);
  if (!shell) return {kNoItems};
  std::vector<GtkWidget*> widgets;
  for (std::int64_t item : items) {
    const auto it = item >= 0 && item <= std::numeric_limits<int>::max()
                        ? entries_.find(static_cast<int>(item))
                        : entries_.end();
    if (it == entries_.end() || it->second == menu || GTK_IS_MENU_SHELL(it->second))
      return {"L'élément de menu " + std::to_string(item) + " n'existe pas."};
    widgets.push_back(it->second);
  }
  for (GtkWidget* widget : widgets) {
    if (GtkWidget* parent = gtk_widget_get_parent(widget))
      gtk_container_remove(GTK_CONTAINER(parent), widget);
    if (position < 0) {
      gtk_menu_shell_append(shell, widget);
    } else {
      gtk_menu_shell_insert(shell, widget, position++);
    }
    gtk_widget_show(widget);
  }
  return {};
}

void MenuRegistry::create(OperationCall& call) {
  MenuObject object;
  const std::optional<std::string> kind = call.args.required_text("kind");
  object.text = gtk_mnemonic(call.args.text("text").value_or(""));
  object.checked = call.args.flag("checked").value_or(false);
  object.enabled = call.args.flag("enabled").value_or(true);
  object.accelerator = call.args.text("accelerator").value_or("");
  const auto items = call.args.integers("items");
  if (call.refused()) return;
  object.kind = *kind;
  GtkWidget* widget = make_widget(object, accelerators_, window_.view);
  if (!widget) {
    return call.responder.reject(
        Json("Type d'objet de menu inconnu : " + base::guillemets(*kind) + "."));
  }
  const int rid = add(widget);
  if (GTK_IS_MENU_ITEM(widget) && !GTK_IS_SEPARATOR_MENU_ITEM(widget) &&
      !g_object_get_data(G_OBJECT(widget), "kelu-edit") &&
      !gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) {
    g_signal_connect_data(
        widget, "activate", G_CALLBACK(on_activate), new Activation{&window_, rid},
        [](gpointer data, GClosure*) { delete static_cast<Activation*>(data); }, GConnectFlags{});
  }
  if (items) {
    if (base::Status attached = attach(widget, *items, -1); !attached.ok())
      return call.responder.reject(Json(attached.error));
  }
  call.responder.resolve(rid);
}

void MenuRegistry::release(OperationCall& call) {
  if (GtkWidget* widget = found(call, call.args.required_integer("rid"))) {
    entries_.erase(rid_of(widget));
    g_object_unref(widget);
    call.responder.resolve(nullptr);
  }
}

void MenuRegistry::attach_at(OperationCall& call, std::int64_t position) {
  const auto rid = call.args.required_integer("rid");
  const auto items = call.args.integers("items");
  GtkWidget* menu = found(call, rid);
  if (!menu) return;
  base::Status attached =
      attach(menu, items.value_or(std::vector<std::int64_t>{}), position_of(position));
  if (!attached.ok()) return call.responder.reject(Json(attached.error));
  call.responder.resolve(nullptr);
}

void MenuRegistry::append(OperationCall& call) {
  attach_at(call, -1);
}

void MenuRegistry::prepend(OperationCall& call) {
  attach_at(call, 0);
}

void MenuRegistry::insert(OperationCall& call) {
  attach_at(call, call.args.integer("position").value_or(0));
}

void MenuRegistry::items(OperationCall& call) {
  GtkWidget* menu = found(call, call.args.required_integer("rid"), holds_items, kNoItems);
  if (!menu) return;
  Json rids = Json::array();
  for (GtkWidget* item : children_of(shell_of(menu))) rids.push_back(rid_of(item));
  call.responder.resolve(std::move(rids));
}

void MenuRegistry::remove(OperationCall& call) {
  const auto rid = call.args.required_integer("rid");
  const auto item = call.args.required_integer("item");
  GtkWidget* menu = found(call, rid, holds_items, kNoItems);
  GtkWidget* target = menu ? found(call, item) : nullptr;
  if (!target) return;
  GtkMenuShell* shell = shell_of(menu);
  if (gtk_widget_get_parent(target) == GTK_WIDGET(shell))
    gtk_container_remove(GTK_CONTAINER(shell), target);
  call.responder.resolve(nullptr);
}

void MenuRegistry::remove_at(OperationCall& call) {
  const auto rid = call.args.required_integer("rid");
  const std::int64_t at = call.args.integer("position").value_or(-1);
  GtkWidget* menu = found(call, rid, holds_items, kNoItems);
  if (!menu) return;
  GtkMenuShell* shell = shell_of(menu);
  const std::vector<GtkWidget*> items = children_of(shell);
  // A position outside the menu removes nothing.
  if (at >= 0 && static_cast<std::uint64_t>(at) < items.size())
    gtk_container_remove(GTK_CONTAINER(shell), items[static_cast<std::size_t>(at)]);
  call.responder.resolve(nullptr);
}

void MenuRegistry::text(OperationCall& call) {
  if (GtkWidget* item = found(call, call.args.required_integer("rid"), has_text, kNoText))
    call.responder.resolve(gtk_menu_item_get_label(GTK_MENU_ITEM(item)));
}

void MenuRegistry::set_text(OperationCall& call) {
  const auto rid = call.args.required_integer("rid");
  const std::string text = gtk_mnemonic(call.args.text("text").value_or(""));
  if (GtkWidget* item = found(call, rid, has_text, kNoText)) {
    gtk_menu_item_set_label(GTK_MENU_ITEM(item), text.c_str());
    call.responder.resolve(nullptr);
  }
}

void MenuRegistry::is_enabled(OperationCall& call) {
  if (GtkWidget* widget = found(call, call.args.required_integer("rid")))
    call.responder.resolve(gtk_widget_get_sensitive(widget) != 0);
}

void MenuRegistry::set_enabled(OperationCall& call) {
  const auto rid = call.args.required_integer("rid");
  const bool enabled = call.args.flag("enabled").value_or(true);
  if (GtkWidget* widget = found(call, rid)) {
    gtk_widget_set_sensitive(widget, enabled);
    call.responder.resolve(nullptr);
  }
}

void MenuRegistry::is_checked(OperationCall& call) {
  if (GtkWidget* item = found(call, call.args.required_integer("rid"), has_mark, kNoMark))
    call.responder.resolve(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) != 0);
}

void MenuRegistry::set_checked(OperationCall& call) {
  const auto rid = call.args.required_integer("rid");
  const bool checked = call.args.flag("checked").value_or(false);
  GtkWidget* item = found(call, rid, has_mark, kNoMark);
  if (!item) return;
  // Setting the mark is not a choice of the user: the page is not told.
  g_signal_handlers_block_matched(item, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                  reinterpret_cast<gpointer>(on_activate), nullptr);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), checked);
  g_signal_handlers_unblock_matched(item, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    reinterpret_cast<gpointer>(on_activate), nullptr);
  call.responder.resolve(nullptr);
}

void MenuRegistry::set_as_window_menu(OperationCall& call) {
  if (GtkWidget* bar = found(call, call.args.required_integer("rid"), is_bar,
                             "Seule une barre de menus peut devenir le menu de la fenêtre.")) {
    window_.set_menu_bar(bar);
    call.responder.resolve(nullptr);
  }
}

}  // namespace kelu::shell::gtk
