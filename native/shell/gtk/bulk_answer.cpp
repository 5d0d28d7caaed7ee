#include "shell/gtk/bulk_answer.h"

#include <fcntl.h>
#include <gio/gunixfdlist.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/unique_fd.h"
#include "shell/bridge_request.h"
#include "shell/gtk/messages.h"
#include "shell/gtk/page_window.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell::gtk {

namespace {

// Numbers the deliveries of the whole process: a page takes a text only by the number that the
// reply to its own request gave it.
std::atomic<std::uint64_t> next_delivery{1};

// One big answer on its way. The window may close meanwhile: `alive` tells, and the window is
// touched only while it is not cancelled.
struct Delivery {
  PageWindow* window;
  GCancellable* alive;
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  TextAnswer answer;
  std::uint64_t id = next_delivery.fetch_add(1);
  base::UniqueFd fd;

  Delivery(PageWindow& w, WebKitScriptMessageReply* r, JSCContext* c, TextAnswer a)
      : window(&w),
        alive(G_CANCELLABLE(g_object_ref(w.alive))),
        reply(webkit_script_message_reply_ref(r)),
        context(JSC_CONTEXT(g_object_ref(c))),
        answer(std::move(a)) {}
  ~Delivery() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
    g_object_unref(alive);
  }
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
};

// {json, key, CARRIED: value}: what the page-side shim turns back into the answer object.
void reply_split(Delivery& delivery, const char* carried, JSCValue* value) {
  JSCValue* object = jsc_value_new_object(delivery.context, nullptr, nullptr);
  JSCValue* json = jsc_value_new_string(delivery.context, delivery.answer.json.c_str());
  JSCValue* key = jsc_value_new_string(delivery.context, delivery.answer.key.c_str());
  jsc_value_object_set_property(object, "json", json);
  jsc_value_object_set_property(object, "key", key);
  jsc_value_object_set_property(object, carried, value);
  webkit_script_message_reply_return_value(delivery.reply, object);
  g_object_unref(key);
  g_object_unref(json);
  g_object_unref(value);
  g_object_unref(object);
}

// The text as a string made from its bytes (a NUL kept), not as JSON: the road without the
// extension.
void reply_with_string(Delivery& delivery) {
  const std::string_view held = delivery.answer.text.view();
  GBytes* bytes = g_bytes_new_static(held.data(), held.size());
  JSCValue* text = jsc_value_new_string_from_bytes(delivery.context, bytes);
  g_bytes_unref(bytes);
  reply_split(delivery, "text", text);
}

void on_delivered(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
  GError* error = nullptr;
  WebKitUserMessage* taken =
      webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (taken) {
    // The extension holds the text now; the reply only names it.
    g_object_ref_sink(taken);
    g_object_unref(taken);
    reply_split(*delivery, "bulk",
                jsc_value_new_number(delivery->context, static_cast<double>(delivery->id)));
    return;
  }
  g_error_free(error);
  reply_with_string(*delivery);
}

void send_to_page(Delivery* delivery) {
  if (g_cancellable_is_cancelled(delivery->alive) || !delivery->fd) {
    std::unique_ptr<Delivery> owned(delivery);
    return reply_with_string(*owned);
  }
  const int fd = delivery->fd.release();  // the list owns it now
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      kTextMessage,
      g_variant_new("(tt)", static_cast<guint64>(delivery->id),
                    static_cast<guint64>(delivery->answer.text.view().size())),
      fds);
  g_object_unref(fds);
  webkit_web_view_send_message_to_page(delivery->window->view, message, delivery->alive,
                                       on_delivered, delivery);
}

// Writing tens of megabytes into the memory file would hold the main loop: a worker does it.
// A text made in a sealed memory file already is handed over as that file.
void seal_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* delivery = static_cast<Delivery*>(data);
  const int made = delivery->answer.text.memory_file();
  delivery->fd = base::UniqueFd(made >= 0 ? ::fcntl(made, F_DUPFD_CLOEXEC, 0)
                                          : sealed_memfd(delivery->answer.text.view()));
  g_task_return_boolean(task, TRUE);
}

void on_sealed(GObject*, GAsyncResult* result, gpointer) {
  send_to_page(static_cast<Delivery*>(g_task_get_task_data(G_TASK(result))));
}

}  // namespace

void reply_with_json(WebKitScriptMessageReply* reply, JSCContext* context,
                     const std::string& json) {
  JSCValue* value = jsc_value_new_string(context, json.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

void reply_with_text(PageWindow& window, WebKitScriptMessageReply* reply, JSCContext* context,
                     TextAnswer answer) {
  if (answer.text.view().size() <= kBulkThreshold)
    return reply_with_json(reply, context, joined_json(std::move(answer)));
  auto* delivery = new Delivery(window, reply, context, std::move(answer));
  GTask* task = g_task_new(nullptr, nullptr, on_sealed, nullptr);
  g_task_set_task_data(task, delivery, nullptr);
  g_task_run_in_thread(task, seal_in_thread);
  g_object_unref(task);
}

}  // namespace kelu::shell::gtk
