#pragma once

// The GTK + WebKitGTK shell. Everything here runs on the main thread unless a member of the
// Shell interface says otherwise.

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/shell.h"

namespace kelu::shell::gtk {

struct PageWindow;

class GtkShell final : public DesktopShell {
 public:
  GtkShell();
  ~GtkShell() override;

  bool post(std::function<void()> task) override;
  Status build_window(const WindowSettings& settings) override;
  std::vector<std::string> windows() override;
  Status emit(const std::string& label, const std::string& event, const Json& payload) override;
  void emit_all(const std::string& event, const Json& payload) override;
  Status restore(const std::string& label) override;
  Status show(const std::string& label) override;
  Status focus(const std::string& label) override;
  Status print(const std::string& label) override;
  std::optional<Theme> system_theme() override;
  int run(Handlers handlers) override;

  WebKitWebContext* context() const { return context_; }
  bool automation() const { return automation_; }
  bool system_prefers_dark() const { return system_prefers_dark_; }
  PageWindow* find(std::string_view label) const;
  const std::vector<std::unique_ptr<PageWindow>>& open_windows() const { return windows_; }

  // Called by the windows.
  void window_event(PageWindow& window, WindowEventKind kind);
  void window_destroyed(PageWindow& window);
  void command(PageWindow& window, CommandRequest request, Responder responder);
  // The web view that an automation session asks for: the newest one not yet handed out.
  WebKitWebView* view_for_automation();

 private:
  // Runs work on the main thread and waits for its result; fallback when the loop is gone.
  template <class T, class F>
  T on_main(F work, T fallback);
  Status with_window(const std::string& label, const std::function<void(PageWindow&)>& action);
  void finish();

  std::thread::id main_thread_;
  std::atomic<bool> ended_{false};
  WebKitWebContext* context_ = nullptr;
  bool automation_ = false;
  bool system_prefers_dark_ = false;
  bool system_theme_name_dark_ = false;  // the desktop's theme name ends in "-dark"
  std::size_t automation_handed_ = 0;    // windows opened so far that a session already has
  std::size_t windows_opened_ = 0;
  Handlers handlers_;
  int status_ = 0;
  std::vector<std::unique_ptr<PageWindow>> windows_;  // in opening order
};

// "La fenêtre « LABEL » n'est pas ouverte."
std::string no_such_window(std::string_view label);

}  // namespace kelu::shell::gtk
