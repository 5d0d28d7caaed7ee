#include "shell/gtk/bridge.h"

#include <string>

#include "config/grants.h"
#include "shell/bridge_request.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/operations.h"
#include "shell/gtk/page_window.h"

namespace kelu::shell::gtk {

namespace {

constexpr const char* kHandler = "kelu";

struct PendingAnswer {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  bool accepted = false;
  std::string text;
};

gboolean deliver_on_main(gpointer data) {
  auto* answer = static_cast<PendingAnswer*>(data);
  if (answer->accepted) {
    JSCValue* value = jsc_value_new_string(answer->context, answer->text.c_str());
    webkit_script_message_reply_return_value(answer->reply, value);
    g_object_unref(value);
  } else {
    // The page-side shim parses the rejection back from the error message.
    webkit_script_message_reply_return_error_message(answer->reply, answer->text.c_str());
  }
  return G_SOURCE_REMOVE;
}

void free_answer(gpointer data) {
  auto* answer = static_cast<PendingAnswer*>(data);
  webkit_script_message_reply_unref(answer->reply);
  g_object_unref(answer->context);
  delete answer;
}

Responder responder_for(WebKitScriptMessageReply* reply, JSCContext* context) {
  webkit_script_message_reply_ref(reply);
  g_object_ref(context);
  struct Held {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
  };
  return Responder([held = Held{reply, context}](bool accepted, std::string json_text) {
    auto* answer = new PendingAnswer{held.reply, held.context, accepted, std::move(json_text)};
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, deliver_on_main, answer, free_answer);
  });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    PageWindow* window) {
  Responder responder = responder_for(reply, jsc_value_get_context(value));
  const char* uri = webkit_web_view_get_uri(window->view);
  if (!uri || !within_page_origin(uri)) {
    responder.reject(Json("Message refusé : il ne vient pas de la page de l'application."));
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    responder.reject(Json("message du pont illisible : un texte JSON est attendu"));
    return TRUE;
  }
  gchar* text = jsc_value_to_string(value);
  std::string error;
  auto request = read_request(text, &error);
  g_free(text);
  if (!request) {
    responder.reject(Json(error));
    return TRUE;
  }
  if (auto operation = shell_operation(request->command)) {
    if (!config::granted(*operation, window->label)) {
      responder.reject(Json(refused_operation(*operation, window->label)));
    } else {
      run_operation(*window, std::string(*operation), request->args, responder);
    }
    return TRUE;
  }
  window->shell.command(
      *window, {window->label, std::move(request->command), std::move(request->args)}, responder);
  return TRUE;
}

}  // namespace

void connect_bridge(PageWindow& window) {
  webkit_user_content_manager_register_script_message_handler_with_reply(window.manager, kHandler,
                                                                         nullptr);
  g_signal_connect(window.manager, "script-message-with-reply-received::kelu",
                   G_CALLBACK(on_message), &window);
}

}  // namespace kelu::shell::gtk
