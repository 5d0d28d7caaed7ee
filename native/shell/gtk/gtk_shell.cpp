#include "shell/gtk/gtk_shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include "base/quote.h"
#include "shell/gtk/app_scheme.h"
#include "shell/gtk/automation.h"
#include "shell/gtk/page_window.h"
#include "shell/gtk/view_settings.h"
#include "shell/gtk/web_extension.h"

namespace kelu::shell::gtk {

std::string no_such_window(std::string_view label) {
  return "La fenêtre " + base::guillemets(label) + " n'est pas ouverte.";
}

GtkShell::GtkShell() : main_thread_(std::this_thread::get_id()) {
  gchar* theme_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
               &system_prefers_dark_, "gtk-theme-name", &theme_name, nullptr);
  system_theme_name_dark_ = theme_name && std::string_view(theme_name).ends_with("-dark");
  g_free(theme_name);
  apply_toolkit_settings();
  context_ = webkit_web_context_get_default();
  register_app_scheme(context_);
  load_web_extension(context_);
  const char* automation = std::getenv("KELUTEXT_AUTOMATION");
  automation_ = automation && std::strcmp(automation, "1") == 0;
  if (automation_) allow_automation(*this);
}

GtkShell::~GtkShell() = default;

// Both settings were read before any window set the program's own dark preference, and never
// change afterwards, so any thread may ask.
std::optional<Theme> GtkShell::system_theme() {
  return system_prefers_dark_ || system_theme_name_dark_ ? Theme::Dark : Theme::Light;
}

bool GtkShell::post(std::function<void()> task) {
  if (ended_) return false;
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  return true;
}

template <class T, class F>
T GtkShell::on_main(F work, T fallback) {
  if (std::this_thread::get_id() == main_thread_) return work();
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  if (!post([promise, work = std::move(work)]() mutable { promise->set_value(work()); })) {
    return fallback;
  }
  return future.get();
}

Status GtkShell::build_window(const WindowSettings& settings) {
  static constexpr const char* loop_ended =
      "La boucle d'événements est terminée : aucune fenêtre ne peut s'ouvrir.";
  return on_main(
      [this, settings]() -> Status {
        // A build posted just before the exit event would open a window that dies at once.
        if (ended_) return {loop_ended};
        if (find(settings.label)) {
          return {"La fenêtre " + base::guillemets(settings.label) + " existe déjà."};
        }
        windows_.push_back(std::make_unique<PageWindow>(*this, settings));
        ++windows_opened_;
        return {};
      },
      Status{loop_ended});
}

std::vector<std::string> GtkShell::windows() {
  return on_main(
      [this] {
        std::vector<std::string> labels;
        for (const auto& window : windows_) labels.push_back(window->label);
        return labels;
      },
      std::vector<std::string>{});
}

Status GtkShell::with_window(const std::string& label,
                             const std::function<void(PageWindow&)>& action) {
  return on_main(
      [this, &label, &action]() -> Status {
        PageWindow* window = find(label);
        if (!window) return {no_such_window(label)};
        action(*window);
        return {};
      },
      Status{no_such_window(label)});
}

Status GtkShell::emit(const std::string& label, const std::string& event, const Json& payload) {
  return with_window(label, [&](PageWindow& window) { window.send(event, payload); });
}

void GtkShell::emit_all(const std::string& event, const Json& payload) {
  on_main(
      [&] {
        for (const auto& window : windows_) window->send(event, payload);
        return true;
      },
      false);
}

Status GtkShell::restore(const std::string& label) {
  return with_window(label, [](PageWindow& window) { gtk_window_deiconify(window.window); });
}

Status GtkShell::show(const std::string& label) {
  return with_window(label, [](PageWindow& window) { gtk_widget_show(GTK_WIDGET(window.window)); });
}

Status GtkShell::focus(const std::string& label) {
  return with_window(label, [](PageWindow& window) {
    gtk_window_present_with_time(window.window, GDK_CURRENT_TIME);
  });
}

Status GtkShell::print(const std::string& label) {
  return with_window(label, [](PageWindow& window) {
    // The dialog runs a loop of its own: start it once the command's answer has gone out.
    WebKitPrintOperation* operation = webkit_print_operation_new(window.view);
    g_object_set_data_full(G_OBJECT(operation), "kelu-parent", g_object_ref(window.window),
                           g_object_unref);
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer data) -> gboolean {
          auto* op = WEBKIT_PRINT_OPERATION(data);
          auto* parent = GTK_WINDOW(g_object_get_data(G_OBJECT(op), "kelu-parent"));
          if (gtk_widget_get_realized(GTK_WIDGET(parent))) {  // not closed in the meantime
            webkit_print_operation_run_dialog(op, parent);
          }
          return G_SOURCE_REMOVE;
        },
        operation, g_object_unref);
  });
}

PageWindow* GtkShell::find(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label == label) return window.get();
  }
  return nullptr;
}

void GtkShell::window_event(PageWindow& window, WindowEventKind kind) {
  if (handlers_.window_event) handlers_.window_event(*this, {window.label, kind});
}

void GtkShell::window_destroyed(PageWindow& window) {
  window_event(window, WindowEventKind::Destroyed);
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const auto& open) { return open.get() == &window; });
  if (it == windows_.end()) return;
  const std::size_t index = static_cast<std::size_t>(it - windows_.begin());
  if (index < automation_handed_) --automation_handed_;
  windows_.erase(it);
  if (windows_.empty()) finish();
}

void GtkShell::command(PageWindow&, CommandRequest request, Responder responder) {
  if (!handlers_.command) {
    responder.reject(Json("commande inconnue : " + base::guillemets(request.command)));
    return;
  }
  handlers_.command(*this, std::move(request), std::move(responder));
}

WebKitWebView* GtkShell::view_for_automation() {
  if (automation_handed_ >= windows_.size()) return nullptr;
  return windows_[automation_handed_++]->view;
}

void GtkShell::finish() {
  if (ended_.exchange(true)) return;
  if (handlers_.run_event) handlers_.run_event(*this, RunEvent::Exit);
  gtk_main_quit();
}

int GtkShell::run(Handlers handlers) {
  handlers_ = std::move(handlers);
  // Setup goes first, before any request that reached the loop (an automation session asks
  // for the first window's web view as soon as it starts).
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<GtkShell*>(data);
        if (self->handlers_.setup) {
          Status setup = self->handlers_.setup(*self);
          if (!setup.ok()) {
            std::fprintf(stderr, "KeluText : %s\n", setup.error.c_str());
            self->status_ = 1;
            self->ended_ = true;
            gtk_main_quit();
            return G_SOURCE_REMOVE;
          }
        }
        if (self->handlers_.run_event) self->handlers_.run_event(*self, RunEvent::Ready);
        if (self->windows_.empty()) self->finish();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  gtk_main();
  ended_ = true;
  return status_;
}

}  // namespace kelu::shell::gtk

namespace kelu::shell {

BuildOutcome build_desktop_shell() {
  g_set_prgname("kelutext");
  g_set_application_name("KeluText");
  if (!gtk_init_check(nullptr, nullptr)) {
    return {nullptr, "impossible d'ouvrir l'affichage (DISPLAY ou WAYLAND_DISPLAY)"};
  }
  return {std::make_unique<gtk::GtkShell>(), {}};
}

}  // namespace kelu::shell
