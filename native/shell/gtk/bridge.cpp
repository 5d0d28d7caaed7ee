#include "shell/gtk/bridge.h"

#include <string>

#include "config/grants.h"
#include "shell/bridge_request.h"
#include "shell/gtk/bulk_answer.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/operations.h"
#include "shell/gtk/page_window.h"
#include "shell/gtk/uploads.h"

namespace kelu::shell::gtk {

namespace {

constexpr const char* kHandler = "kelu";

// What a request needs to be answered on the main thread, from wherever the answer comes.
// The window is touched only while `alive` is not cancelled.
struct Held {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  PageWindow* window;
  GCancellable* alive;
};

struct PendingAnswer {
  Held held;
  bool accepted = false;
  std::string json;
  std::optional<TextAnswer> split;
};

gboolean deliver_on_main(gpointer data) {
  auto* answer = static_cast<PendingAnswer*>(data);
  const Held& held = answer->held;
  if (answer->split && !g_cancellable_is_cancelled(held.alive)) {
    reply_with_text(*held.window, held.reply, held.context, std::move(*answer->split));
  } else if (answer->split) {
    reply_with_json(held.reply, held.context, joined_json(std::move(*answer->split)));
  } else if (answer->accepted) {
    reply_with_json(held.reply, held.context, answer->json);
  } else {
    // The page-side shim parses the rejection back from the error message.
    webkit_script_message_reply_return_error_message(held.reply, answer->json.c_str());
  }
  return G_SOURCE_REMOVE;
}

void free_answer(gpointer data) {
  auto* answer = static_cast<PendingAnswer*>(data);
  webkit_script_message_reply_unref(answer->held.reply);
  g_object_unref(answer->held.context);
  g_object_unref(answer->held.alive);
  delete answer;
}

void post_answer(PendingAnswer* answer) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, deliver_on_main, answer, free_answer);
}

// The responder delivers exactly once (a forgotten request too), so the references taken here
// are handed to that one answer, which drops them on the main thread.
Responder responder_for(WebKitScriptMessageReply* reply, JSCContext* context, PageWindow& window) {
  const Held held{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context)),
                  &window, G_CANCELLABLE(g_object_ref(window.alive))};
  return Responder(
      [held](bool accepted, std::string json_text) {
        post_answer(new PendingAnswer{held, accepted, std::move(json_text), {}});
      },
      [held](TextAnswer answer) {
        post_answer(new PendingAnswer{held, true, {}, std::move(answer)});
      });
}

// A request whose arguments are complete: a shell operation, checked against the grants, or one
// of the program's own commands.
void route(PageWindow& window, BridgeRequest request, Responder responder) {
  if (auto operation = shell_operation(request.command)) {
    if (!config::granted(*operation, window.label)) {
      responder.reject(Json(refused_operation(*operation, window.label)));
    } else {
      put_held_in_args(request);
      run_operation(window, std::string(*operation), request.args, responder);
    }
    return;
  }
  window.shell.command(
      window,
      {window.label, std::move(request.command), std::move(request.args), std::move(request.held)},
      responder);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    PageWindow* window) {
  Responder responder = responder_for(reply, jsc_value_get_context(value), *window);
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
  auto request = read_request(text);
  g_free(text);
  if (!request.ok()) {
    responder.reject(Json(request.error()));
  } else if (!request->bulk.empty()) {
    take_bulk_arguments(*window, std::move(*request), std::move(responder),
                        [window](BridgeRequest complete, Responder answer) {
                          route(*window, std::move(complete), std::move(answer));
                        });
  } else {
    route(*window, std::move(*request), std::move(responder));
  }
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
