// The touch benchmark's floor for a web view: a GTK window holding a WebKit web view with one
// text area and nothing else, set up for the machine as KeluText's views are. Arguments are
// ignored.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/gtk/view_settings.h"

namespace {

constexpr char kPage[] =
    "<!doctype html><html><body style=\"margin:0\">"
    "<textarea autofocus style=\"width:100vw;height:100vh;border:0;font:13px monospace\">"
    "</textarea></body></html>";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 720);
  GtkWidget* view = webkit_web_view_new();
  kelu::shell::gtk::apply_view_settings(WEBKIT_WEB_VIEW(view));
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
