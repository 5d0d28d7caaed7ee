#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>

#include "shell/shell.h"

namespace kelu::shell::gtk {

struct PageWindow;

// The native menu objects that the page of one window made, by resource id. An item the user
// chooses is told to the page as the event "kelu:menu" with {"rid": id}.
class MenuRegistry {
 public:
  explicit MenuRegistry(PageWindow& window);
  ~MenuRegistry();
  MenuRegistry(const MenuRegistry&) = delete;
  MenuRegistry& operator=(const MenuRegistry&) = delete;

  // Carries out a "menu.*" operation or "resources.close"; false when it is not one of those
  // this shell supports.
  bool run(const std::string& operation, const Json& args, const Responder& responder);

 private:
  struct Entry;
  Entry* entry(const Json& args, const char* key, const std::string& operation,
               const Responder& responder);
  int add(GtkWidget* widget, std::string kind);
  GtkWidget* build(const std::string& operation, const Json& args, std::string* error);
  bool attach(Entry& menu, const Json& items, int position, std::string* error);

  PageWindow& window_;
  GtkAccelGroup* accelerators_;
  std::map<int, Entry> entries_;
  int next_id_ = 1;
};

}  // namespace kelu::shell::gtk
