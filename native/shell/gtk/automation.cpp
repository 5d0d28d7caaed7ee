#include "shell/gtk/automation.h"

#include "shell/gtk/gtk_shell.h"

namespace kelu::shell::gtk {

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, GtkShell* shell) {
  return shell->view_for_automation();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, GtkShell* shell) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "KeluText");
  webkit_application_info_set_version(info, 0, 2, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), shell);
}

}  // namespace

void allow_automation(GtkShell& shell) {
  webkit_web_context_set_automation_allowed(shell.context(), TRUE);
  g_signal_connect(shell.context(), "automation-started", G_CALLBACK(on_automation_started),
                   &shell);
}

}  // namespace kelu::shell::gtk
