// The touch benchmark's floor for a web view: a GTK window holding a WebKit web view with one
// text area and nothing else, set up for the machine as KeluText's views are. Usage:
// bare_webkit [FILE], whose text the area then holds.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/gtk/view_settings.h"

namespace {

// The page, with text escaped into the area.
std::string page(const char* text, gsize length) {
  std::string html =
      "<!doctype html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
      "<textarea autofocus spellcheck=\"false\" "
      "style=\"width:100vw;height:100vh;border:0;font:13px monospace\">";
  for (gsize i = 0; i < length; ++i) {
    switch (text[i]) {
      case '<':
        html += "&lt;";
        break;
      case '&':
        html += "&amp;";
        break;
      default:
        html += text[i];
    }
  }
  return html + "</textarea></body></html>";
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  kelu::shell::gtk::apply_toolkit_settings();
  gchar* text = nullptr;
  gsize length = 0;
  if (argc > 1 && !g_file_get_contents(argv[1], &text, &length, nullptr)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 720);
  GtkWidget* view = webkit_web_view_new();
  kelu::shell::gtk::apply_view_settings(WEBKIT_WEB_VIEW(view));
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page(text ? text : "", length).c_str(), nullptr);
  g_free(text);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
