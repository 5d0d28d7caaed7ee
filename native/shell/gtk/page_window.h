#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/gtk/page_recovery.h"
#include "shell/gtk/uploads.h"
#include "shell/shell.h"

namespace kelu::shell::gtk {

class GtkShell;
class MenuRegistry;

// Event names of the window notifications the page listens to.
inline constexpr std::string_view kCloseRequested = "kelu:close-requested";
inline constexpr std::string_view kFocusChanged = "kelu:focus";
inline constexpr std::string_view kThemeChanged = "kelu:theme";
inline constexpr std::string_view kFilesDropped = "kelu:drop";

// One window of the program: a GtkWindow holding the page's web view, with its own content
// manager so that every bridge message knows its window.
struct PageWindow {
  PageWindow(GtkShell& shell, const WindowSettings& settings);
  ~PageWindow();
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;

  // Delivers an event to the page's listeners (the document-start script's entry point).
  // delivered, when given, runs once the page has received it (or failed to).
  void send(std::string_view event, const Json& payload, GAsyncReadyCallback delivered = nullptr);
  // The page listens to event (count > 0) or stopped listening.
  void listen(const std::string& event, int change);
  // Sets the window's theme; follow_system hands the choice back to the desktop's preference.
  void set_theme(Theme theme, bool follow_system = false);
  // Shows bar above the page in place of the current menu bar.
  void set_menu_bar(GtkWidget* bar);
  // The menu objects of the page, made on first use.
  MenuRegistry& menus();

  GtkShell& shell;
  const std::string label;
  GtkWindow* window = nullptr;
  GtkBox* content = nullptr;  // the web view, below the menu bar when the page sets one
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* manager = nullptr;
  Theme theme;
  bool web_process_dead = false;
  bool awaiting_drop = false;
  // When the page was last told of a close request that it has not received yet (0: none).
  gint64 close_unanswered_since = 0;
  GCancellable* alive = nullptr;  // cancelled when this record goes
  std::map<std::string, int> listening;
  Uploads uploads;        // strings the page sent apart for its next requests
  PageRecovery recovery;  // loads the page again when its web process dies

 private:
  GtkWidget* menu_bar_ = nullptr;
  std::unique_ptr<MenuRegistry> menus_;
};

}  // namespace kelu::shell::gtk
