#include "shell/gtk/page_window.h"

#include "shell/bridge_request.h"
#include "shell/gtk/bridge.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/icon_pixbuf.h"
#include "shell/gtk/key_order.h"
#include "shell/gtk/menus.h"
#include "shell/gtk/view_settings.h"

namespace kelu::shell::gtk {

namespace {

// Defines the page-side entry point of events and the window's label before any page script.
std::string document_start_script(const std::string& label) {
  return "if (!window.__keluEvents) Object.defineProperties(window, {"
         " __keluEvents: { value: new EventTarget() },"
         " __keluLabel: { value: " +
         page_text(Json(label)) + " } });";
}

// Undecodable bytes leave the window without an icon; that is not an error.
void set_icon(GtkWindow* window, std::string_view png) {
  if (GdkPixbuf* icon = decode_icon(png)) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }
}

// How long a close request may wait to reach the page before the page counts as frozen.
constexpr gint64 kFrozenAfterUs = 3 * G_USEC_PER_SEC;

void on_close_request_delivered(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) g_object_unref(value);
  const bool gone = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error) g_error_free(error);
  if (!gone) static_cast<PageWindow*>(data)->close_unanswered_since = 0;
}

gboolean on_delete(GtkWidget*, GdkEvent*, PageWindow* self) {
  self->shell.window_event(*self, WindowEventKind::CloseRequested);
  // The page decides once it listens; a page that cannot answer (its web process died, or an
  // earlier request has not reached it for a while) never holds the window.
  const bool listening = self->listening.count(std::string(kCloseRequested)) > 0;
  const gint64 now = g_get_monotonic_time();
  const bool frozen =
      self->close_unanswered_since != 0 && now - self->close_unanswered_since >= kFrozenAfterUs;
  if (!listening || self->web_process_dead || frozen ||
      !webkit_web_view_get_is_web_process_responsive(self->view)) {
    return FALSE;
  }
  if (self->close_unanswered_since == 0) self->close_unanswered_since = now;
  self->send(kCloseRequested, nullptr, on_close_request_delivered);
  return TRUE;
}

void on_destroy(GtkWidget*, PageWindow* self) {
  self->shell.window_destroyed(*self);
}

gboolean on_focus(GtkWidget*, GdkEventFocus* event, PageWindow* self) {
  const bool gained = event->in != 0;
  self->shell.window_event(*self,
                           gained ? WindowEventKind::FocusGained : WindowEventKind::FocusLost);
  self->send(kFocusChanged, gained);
  return FALSE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, PageWindow*) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A reload or a step back would start the page anew and drop its unsaved documents.
    const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);
    const bool restarts =
        kind == WEBKIT_NAVIGATION_TYPE_RELOAD || kind == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD;
    if (uri && within_page_origin(uri) && !restarts) return FALSE;
  }
  webkit_policy_decision_ignore(decision);  // other places and new windows are refused
  return TRUE;
}

// The web view's own menu keeps its editing entries; those that would navigate, open
// windows or download go.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         PageWindow*) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* at = items; at; at = at->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(at->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
  return webkit_context_menu_get_n_items(menu) == 0;  // nothing left: no menu at all
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, PageWindow*) {
  return nullptr;
}

// A new document starts without the listeners of the one it replaces: a page that no longer
// listens to close requests must not keep its window open.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, PageWindow* self) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  self->web_process_dead = false;  // a committed load runs in a live web process
  self->listening.clear();
  self->close_unanswered_since = 0;
  self->uploads.clear();
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                               PageWindow* self) {
  self->web_process_dead = true;
  self->uploads.clear();
  self->recovery.page_died(*self);
}

void on_view_close(WebKitWebView*, PageWindow* self) {
  gtk_widget_destroy(GTK_WIDGET(self->window));
}

// Files dropped on the window reach the page as paths instead of navigating to them.
gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                      PageWindow* self) {
  GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list) {
      self->awaiting_drop = true;
      gtk_drag_get_data(widget, context, uri_list, time);
      return TRUE;
    }
  }
  return FALSE;
}

void on_drag_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                  guint, guint time, PageWindow* self) {
  if (!self->awaiting_drop) return;
  self->awaiting_drop = false;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  Json paths = Json::array();
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** uri = uris; *uri; ++uri) {
      if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
        paths.push_back(path);
        g_free(path);
      }
    }
    g_strfreev(uris);
  }
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (paths.empty()) return;
  self->shell.window_event(*self, WindowEventKind::FilesDropped);
  self->send(kFilesDropped, Json{{"paths", std::move(paths)}});
}

}  // namespace

PageWindow::PageWindow(GtkShell& owner, const WindowSettings& settings)
    : shell(owner),
      label(settings.label),
      theme(settings.theme),
      recovery(std::string(page_origin()) + settings.page) {
  window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, settings.width, settings.height);
  set_icon(window, settings.icon_png);

  alive = g_cancellable_new();
  manager = webkit_user_content_manager_new();
  WebKitUserScript* script = webkit_user_script_new(
      document_start_script(label).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  connect_bridge(*this);

  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.context(),
                                      "user-content-manager", manager,
                                      "is-controlled-by-automation", shell.automation(), nullptr));
  apply_view_settings(view);
  connect_uploads(*this);
  gtk_widget_set_size_request(GTK_WIDGET(view), settings.min_width, settings.min_height);
  content = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  gtk_box_pack_end(content, GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(content));

  give_keys_to_page_first(window, view);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus), this);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus), this);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), this);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data), this);
  if (shell.automation()) g_signal_connect(view, "close", G_CALLBACK(on_view_close), this);

  set_theme(settings.theme);
  webkit_web_view_load_uri(view, recovery.page_uri().c_str());
  gtk_widget_show_all(GTK_WIDGET(window));
}

void PageWindow::set_menu_bar(GtkWidget* bar) {
  if (bar == menu_bar_) return;
  if (menu_bar_) gtk_container_remove(GTK_CONTAINER(content), menu_bar_);
  menu_bar_ = bar;
  if (GtkWidget* parent = gtk_widget_get_parent(bar))
    gtk_container_remove(GTK_CONTAINER(parent), bar);
  gtk_box_pack_start(content, bar, FALSE, FALSE, 0);
  gtk_widget_show_all(bar);
}

MenuRegistry& PageWindow::menus() {
  if (!menus_) menus_ = std::make_unique<MenuRegistry>(*this);
  return *menus_;
}

PageWindow::~PageWindow() {
  // The widgets outlive this record for a moment while GTK finishes destroying them.
  g_signal_handlers_disconnect_by_data(window, this);
  g_signal_handlers_disconnect_by_data(view, this);
  g_signal_handlers_disconnect_by_data(manager, this);
  g_object_unref(manager);
  g_cancellable_cancel(alive);
  g_object_unref(alive);
}

void PageWindow::send(std::string_view event, const Json& payload, GAsyncReadyCallback delivered) {
  const std::string script =
      "window.__keluEvents && window.__keluEvents.dispatchEvent("
      "new CustomEvent(" +
      page_text(Json(std::string(event))) + ", { detail: " + page_text(payload) + " }));";
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, delivered ? alive : nullptr, delivered,
                                      this);
}

void PageWindow::listen(const std::string& event, int change) {
  const int count = (listening[event] += change);
  if (count <= 0) listening.erase(event);
}

void PageWindow::set_theme(Theme wanted, bool follow_system) {
  const bool changed = wanted != theme;
  theme = wanted;
  // GTK keeps one dark preference for the whole program; the window asking last sets it.
  const bool dark = follow_system ? shell.system_prefers_dark() : wanted == Theme::Dark;
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
  if (changed) {
    shell.window_event(*this, WindowEventKind::ThemeChanged);
    send(kThemeChanged, wanted == Theme::Dark ? "dark" : "light");
  }
}

}  // namespace kelu::shell::gtk
