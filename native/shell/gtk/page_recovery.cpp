#include "shell/gtk/page_recovery.h"

#include <webkit2/webkit2.h>

#include "shell/gtk/page_window.h"

namespace kelu::shell::gtk {

namespace {

// More deaths than this within the period and the page is left dead.
constexpr std::size_t kMostLoads = 3;
constexpr gint64 kLoadsPeriodUs = 60 * G_USEC_PER_SEC;

constexpr const char* kTitle = "Page arrêtée";
constexpr const char* kStopped = "La page de cette fenêtre s'est arrêtée.";
constexpr const char* kLoadedAgain =
    "Ses modifications non enregistrées n'ont pas pu être conservées. La fenêtre repart avec un "
    "document vide.";
constexpr const char* kLeftDead =
    "Ses modifications non enregistrées n'ont pas pu être conservées. La page s'est arrêtée "
    "plusieurs fois de suite et n'est plus relancée : vous pouvez fermer cette fenêtre.";

}  // namespace

PageRecovery::~PageRecovery() {
  if (notice_) {
    g_object_remove_weak_pointer(G_OBJECT(notice_), reinterpret_cast<gpointer*>(&notice_));
    gtk_widget_destroy(notice_);
  }
}

void PageRecovery::page_died(PageWindow& window) {
  const gint64 now = g_get_monotonic_time();
  while (!deaths_.empty() && now - deaths_.front() > kLoadsPeriodUs) deaths_.pop_front();
  deaths_.push_back(now);
  const bool load_again = deaths_.size() <= kMostLoads;
  // A fresh load, not a reload: the window refuses reloads, which would drop a live page's work.
  if (load_again) webkit_web_view_load_uri(window.view, page_uri_.c_str());
  show_notice(window, load_again);
}

// The message stays beside the window without holding the other windows: quitting or closing
// them goes on while it is shown. A newer death replaces the message of the last one.
void PageRecovery::show_notice(PageWindow& window, bool loaded_again) {
  if (notice_) gtk_widget_destroy(notice_);
  GtkWidget* dialog = gtk_message_dialog_new(window.window, GTK_DIALOG_DESTROY_WITH_PARENT,
                                             GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", kStopped);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                           loaded_again ? kLoadedAgain : kLeftDead);
  gtk_window_set_title(GTK_WINDOW(dialog), kTitle);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  notice_ = dialog;
  g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&notice_));
  gtk_widget_show(dialog);
}

}  // namespace kelu::shell::gtk
