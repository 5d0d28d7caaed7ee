// The memory benchmark's baseline: a bare GTK window whose WebKit web view shows the text of one
// file as plain text, and nothing else.
// Usage: bare_text_window FILE

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_text_window FILE\n");
    return 2;
  }
  gchar* text = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(argv[1], &text, &size, nullptr)) {
    std::fprintf(stderr, "bare_text_window: cannot read %s\n", argv[1]);
    return 1;
  }
  GBytes* bytes = g_bytes_new_take(text, size);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 720);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_bytes(WEBKIT_WEB_VIEW(view), bytes, "text/plain", "UTF-8", nullptr);
  g_bytes_unref(bytes);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
