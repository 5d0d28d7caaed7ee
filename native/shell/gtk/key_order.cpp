#include "shell/gtk/key_order.h"

namespace kelu::shell::gtk {

namespace {

struct KeyOrder {
  WebKitWebView* view;
  // Set for the rest of one key's dispatch once the page has left the key: GTK's own handling
  // that follows must not hand it to the view again, which would send it to the page anew.
  bool page_done = false;
};

// The web view claims every key it sends to its page. When the page leaves one, the view
// dispatches the same event again and lets it pass this time: only then do the window's
// shortcuts get it.
gboolean on_window_key(GtkWidget* widget, GdkEventKey* event, KeyOrder* order) {
  order->page_done = false;
  GtkWindow* window = GTK_WINDOW(widget);
  // A menu or dialog holding the keyboard keeps GTK's order.
  if (gtk_window_get_focus(window) != GTK_WIDGET(order->view) || gtk_grab_get_current())
    return FALSE;
  if (gtk_window_propagate_key_event(window, event)) return TRUE;
  if (gtk_window_activate_key(window, event)) return TRUE;
  // The menu bar's own key (F10) and the window's bindings come next, in GTK's default order,
  // without the view.
  order->page_done = true;
  return FALSE;
}

// Ends the dispatch of a key the page left before the web view sees it again, with the bindings
// GtkWindow would run last (its class chains up to them once no widget takes the key).
gboolean on_view_key(GtkWidget* widget, GdkEventKey* event, KeyOrder* order) {
  if (!order->page_done) return FALSE;
  gtk_bindings_activate_event(G_OBJECT(gtk_widget_get_toplevel(widget)), event);
  return TRUE;
}

}  // namespace

void give_keys_to_page_first(GtkWindow* window, WebKitWebView* view) {
  auto* order = new KeyOrder{view};
  g_object_set_data_full(G_OBJECT(window), "kelu-key-order", order,
                         [](gpointer data) { delete static_cast<KeyOrder*>(data); });
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_window_key), order);
  g_signal_connect(view, "key-press-event", G_CALLBACK(on_view_key), order);
}

}  // namespace kelu::shell::gtk
