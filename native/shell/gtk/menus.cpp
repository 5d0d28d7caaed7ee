#include "shell/gtk/menus.h"

#include <utility>
#include <vector>

#include "json/args.h"
#include "shell/gtk/page_window.h"
#include "shell/menu_text.h"

namespace kelu::shell::gtk {

namespace {

constexpr const char* kRidKey = "kelu-rid";
constexpr std::string_view kMenuEvent = "kelu:menu";
constexpr const char* kNoItems = "Cet objet de menu ne contient pas d'éléments.";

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

// Lenient readers for the optional values of an operation: a missing value or one of another
// type gives the fallback.
int int_arg(const Json& args, const char* key, int fallback) {
  const auto it = args.find(key);
  return it != args.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool bool_arg(const Json& args, const char* key, bool fallback) {
  const auto it = args.find(key);
  return it != args.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text_arg(const Json& args, const char* key) {
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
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

}  // namespace

struct MenuRegistry::Entry {
  GtkWidget* widget;
  std::string kind;
};

MenuRegistry::MenuRegistry(PageWindow& window)
    : window_(window), accelerators_(gtk_accel_group_new()) {
  gtk_window_add_accel_group(window.window, accelerators_);
}

MenuRegistry::~MenuRegistry() {
  for (auto& [rid, entry] : entries_) g_object_unref(entry.widget);
  g_object_unref(accelerators_);
}

int MenuRegistry::add(GtkWidget* widget, std::string kind) {
  const int rid = next_id_++;
  g_object_ref_sink(widget);
  g_object_set_data(G_OBJECT(widget), kRidKey, GINT_TO_POINTER(rid));
  entries_.emplace(rid, Entry{widget, std::move(kind)});
  return rid;
}

MenuRegistry::Entry* MenuRegistry::entry(const Json& args, const char* key,
                                         const std::string& operation, const Responder& responder) {
  json::Args decoder("shell:" + operation, args);
  const Json* value = decoder.required(key);
  if (value && !value->is_number_integer()) decoder.wrong_type(key, *value, "an integer");
  if (decoder.failed()) {
    responder.reject(Json(decoder.error()));
    return nullptr;
  }
  const auto it = entries_.find(value->get<int>());
  if (it == entries_.end()) {
    responder.reject(Json("L'objet de menu " + value->dump() + " n'existe pas."));
    return nullptr;
  }
  return &it->second;
}

GtkWidget* MenuRegistry::build(const std::string& operation, const Json& args, std::string* error) {
  json::Args decoder("shell:" + operation, args);
  auto kind = decoder.required_string("kind");
  const std::string text = gtk_mnemonic(text_arg(args, "text"));
  GtkWidget* widget = nullptr;
  if (!kind) {
    *error = decoder.error();
  } else if (*kind == "menubar") {
    widget = gtk_menu_bar_new();
  } else if (*kind == "submenu") {
    widget = gtk_menu_item_new_with_mnemonic(text.c_str());
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), accelerators_);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), menu);
  } else if (*kind == "item" || *kind == "check") {
    widget = *kind == "check" ? gtk_check_menu_item_new_with_mnemonic(text.c_str())
                              : gtk_menu_item_new_with_mnemonic(text.c_str());
    if (*kind == "check") {
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), bool_arg(args, "checked", false));
    }
    gtk_widget_set_sensitive(widget, bool_arg(args, "enabled", true));
    const std::string accelerator = text_arg(args, "accelerator");
    if (!accelerator.empty()) {
      // The item forwards its command to the page, so the native shortcut may take the key.
      if (auto parsed = gtk_accelerator(accelerator)) {
        guint key = 0;
        GdkModifierType modifiers{};
        gtk_accelerator_parse(parsed->c_str(), &key, &modifiers);
        if (key) {
          gtk_widget_add_accelerator(widget, "activate", accelerators_, key, modifiers,
                                     GTK_ACCEL_VISIBLE);
        }
      }
    }
  } else if (*kind == "separator") {
    widget = gtk_separator_menu_item_new();
  } else if (*kind == "cut" || *kind == "copy" || *kind == "paste") {
    // The editor keeps its own keys for these: the shortcut is shown, never taken.
    widget = gtk_menu_item_new_with_mnemonic(text.c_str());
    const char* command = *kind == "cut"    ? WEBKIT_EDITING_COMMAND_CUT
                          : *kind == "copy" ? WEBKIT_EDITING_COMMAND_COPY
                                            : WEBKIT_EDITING_COMMAND_PASTE;
    g_object_set_data(G_OBJECT(widget), "kelu-edit", const_cast<char*>(command));
    g_signal_connect(widget, "activate", G_CALLBACK(on_editing), window_.view);
    show_shortcut(widget, *kind == "cut"    ? "<Control>x"
                          : *kind == "copy" ? "<Control>c"
                                            : "<Control>v");
  } else {
    *error = "Type d'objet de menu inconnu : « " + *kind + " ».";
  }
  return widget;
}

bool MenuRegistry::attach(Entry& menu, const Json& items, int position, std::string* error) {
  GtkMenuShell* shell = shell_of(menu.widget);
  if (!shell) {
    *error = kNoItems;
    return false;
  }
  if (!items.is_array()) {
    *error = "Les éléments d'un menu forment une liste.";
    return false;
  }
  std::vector<GtkWidget*> widgets;
  for (const Json& item : items) {
    const auto it = item.is_number_integer() ? entries_.find(item.get<int>()) : entries_.end();
    if (it == entries_.end() || it->second.widget == menu.widget ||
        GTK_IS_MENU_SHELL(it->second.widget)) {
      *error = "L'élément de menu " + item.dump() + " n'existe pas.";
      return false;
    }
    widgets.push_back(it->second.widget);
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
  return true;
}

bool MenuRegistry::run(const std::string& operation, const Json& args, const Responder& responder) {
  std::string error;
  if (operation == "menu.new") {
    GtkWidget* widget = build(operation, args, &error);
    if (!widget) {
      responder.reject(Json(error));
      return true;
    }
    const int rid = add(widget, text_arg(args, "kind"));
    if (GTK_IS_MENU_ITEM(widget) && !GTK_IS_SEPARATOR_MENU_ITEM(widget) &&
        !g_object_get_data(G_OBJECT(widget), "kelu-edit") &&
        !gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) {
      g_signal_connect_data(
          widget, "activate", G_CALLBACK(on_activate), new Activation{&window_, rid},
          [](gpointer data, GClosure*) { delete static_cast<Activation*>(data); }, GConnectFlags{});
    }
    const auto items = args.find("items");
    if (items != args.end() && !attach(entries_.at(rid), *items, -1, &error)) {
      responder.reject(Json(error));
      return true;
    }
    responder.resolve(rid);
    return true;
  }
  if (operation == "resources.close") {
    if (Entry* found = entry(args, "rid", operation, responder)) {
      const int rid = rid_of(found->widget);
      g_object_unref(found->widget);
      entries_.erase(rid);
      responder.resolve(nullptr);
    }
    return true;
  }
  const std::map<std::string, int> positional = {{"menu.append", -1}, {"menu.prepend", 0}};
  if (positional.count(operation) || operation == "menu.insert") {
    Entry* menu = entry(args, "rid", operation, responder);
    if (!menu) return true;
    int position =
        operation == "menu.insert" ? int_arg(args, "position", 0) : positional.at(operation);
    const auto items = args.find("items");
    if (!attach(*menu, items != args.end() ? *items : Json::array(), position, &error)) {
      responder.reject(Json(error));
    } else {
      responder.resolve(nullptr);
    }
    return true;
  }
  if (operation == "menu.items" || operation == "menu.remove" || operation == "menu.remove_at") {
    Entry* menu = entry(args, "rid", operation, responder);
    if (!menu) return true;
    GtkMenuShell* shell = shell_of(menu->widget);
    if (!shell) {
      responder.reject(Json(kNoItems));
      return true;
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    std::vector<GtkWidget*> items;
    for (GList* child = children; child; child = child->next)
      items.push_back(GTK_WIDGET(child->data));
    g_list_free(children);
    if (operation == "menu.items") {
      Json rids = Json::array();
      for (GtkWidget* item : items) rids.push_back(rid_of(item));
      responder.resolve(std::move(rids));
      return true;
    }
    GtkWidget* target = nullptr;
    if (operation == "menu.remove") {
      if (Entry* item = entry(args, "item", operation, responder)) target = item->widget;
      if (!target) return true;
    } else {
      const int position = int_arg(args, "position", -1);
      if (position >= 0 && static_cast<std::size_t>(position) < items.size())
        target = items[position];
    }
    if (target && gtk_widget_get_parent(target) == GTK_WIDGET(shell)) {
      gtk_container_remove(GTK_CONTAINER(shell), target);
    }
    responder.resolve(nullptr);
    return true;
  }
  if (operation == "menu.set_checked" || operation == "menu.is_checked" ||
      operation == "menu.set_enabled" || operation == "menu.is_enabled" ||
      operation == "menu.set_text" || operation == "menu.text") {
    Entry* item = entry(args, "rid", operation, responder);
    if (!item) return true;
    GtkWidget* widget = item->widget;
    if (operation == "menu.is_enabled") {
      responder.resolve(gtk_widget_get_sensitive(widget) != 0);
    } else if (operation == "menu.set_enabled") {
      gtk_widget_set_sensitive(widget, bool_arg(args, "enabled", true));
      responder.resolve(nullptr);
    } else if (!GTK_IS_MENU_ITEM(widget)) {
      responder.reject(Json("Cet objet de menu n'a pas de texte."));
    } else if (operation == "menu.text") {
      responder.resolve(gtk_menu_item_get_label(GTK_MENU_ITEM(widget)));
    } else if (operation == "menu.set_text") {
      gtk_menu_item_set_label(GTK_MENU_ITEM(widget), gtk_mnemonic(text_arg(args, "text")).c_str());
      responder.resolve(nullptr);
    } else if (!GTK_IS_CHECK_MENU_ITEM(widget)) {
      responder.reject(Json("Cet élément de menu ne porte pas de coche."));
    } else if (operation == "menu.is_checked") {
      responder.resolve(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)) != 0);
    } else {
      // Setting the mark is not a choice of the user: the page is not told.
      g_signal_handlers_block_matched(widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                      reinterpret_cast<gpointer>(on_activate), nullptr);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), bool_arg(args, "checked", false));
      g_signal_handlers_unblock_matched(widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                        reinterpret_cast<gpointer>(on_activate), nullptr);
      responder.resolve(nullptr);
    }
    return true;
  }
  if (operation == "menu.set_as_window_menu" || operation == "menu.set_as_app_menu") {
    Entry* bar = entry(args, "rid", operation, responder);
    if (!bar) return true;
    if (!GTK_IS_MENU_BAR(bar->widget)) {
      responder.reject(Json("Seule une barre de menus peut devenir le menu de la fenêtre."));
      return true;
    }
    window_.set_menu_bar(bar->widget);
    responder.resolve(nullptr);
    return true;
  }
  return false;
}

}  // namespace kelu::shell::gtk
