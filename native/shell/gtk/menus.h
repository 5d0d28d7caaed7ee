#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "shell/gtk/operation_call.h"

namespace kelu::shell::gtk {

// The native menu objects that the page of one window made, by resource id. An item the user
// chooses is told to the page as the event "kelu:menu" with {"rid": id}. Each public member
// carries out the "menu.*" operation of its name (create is "menu.new", release is
// "resources.close") for the calling window and answers it.
class MenuRegistry {
 public:
  explicit MenuRegistry(PageWindow& window);
  ~MenuRegistry();
  MenuRegistry(const MenuRegistry&) = delete;
  MenuRegistry& operator=(const MenuRegistry&) = delete;

  void create(OperationCall& call);
  void release(OperationCall& call);
  void append(OperationCall& call);
  void prepend(OperationCall& call);
  void insert(OperationCall& call);
  void items(OperationCall& call);
  void remove(OperationCall& call);
  void remove_at(OperationCall& call);
  void text(OperationCall& call);
  void set_text(OperationCall& call);
  void is_enabled(OperationCall& call);
  void set_enabled(OperationCall& call);
  void is_checked(OperationCall& call);
  void set_checked(OperationCall& call);
  void set_as_window_menu(OperationCall& call);

 private:
  // The object the call names, once it has read its arguments: nothing, and the call answered,
  // when an argument was refused, no object has that id, or the object does not fit the
  // operation (rejected with `misfit`).
  GtkWidget* found(OperationCall& call, std::optional<std::int64_t> rid,
                   bool (*fits)(GtkWidget*) = nullptr, const char* misfit = nullptr);
  int add(GtkWidget* widget);
  // Puts the items into the menu at position (at the end when negative); the refusal when one
  // of them is not an item of this window.
  base::Status attach(GtkWidget* menu, const std::vector<std::int64_t>& items, int position);
  // append, prepend and insert: the items of the call put into its menu at position (at the
  // end when negative).
  void attach_at(OperationCall& call, std::int64_t position);

  PageWindow& window_;
  GtkAccelGroup* accelerators_;
  std::map<int, GtkWidget*> entries_;
  int next_id_ = 1;
};

}  // namespace kelu::shell::gtk
