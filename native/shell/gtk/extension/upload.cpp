#include "shell/gtk/extension/upload.h"

#include <gio/gunixfdlist.h>

#include <cstdint>

#include "shell/gtk/messages.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell::extension {

namespace {

// Numbers the uploads of this web process; the program keeps them per window.
std::uint64_t next_upload = 1;

struct Sending {
  JSCValue* done;
  std::uint64_t upload;
};

void answer(JSCValue* done, JSCValue* number) {
  if (JSCValue* result = jsc_value_function_call(done, JSC_TYPE_VALUE, number, G_TYPE_NONE))
    g_object_unref(result);
  g_object_unref(number);
}

void on_sent(GObject* page, GAsyncResult* result, gpointer data) {
  auto* sending = static_cast<Sending*>(data);
  GError* error = nullptr;
  WebKitUserMessage* reply =
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(page), result, &error);
  JSCContext* context = jsc_value_get_context(sending->done);
  if (reply) {
    g_object_ref_sink(reply);
    g_object_unref(reply);
    answer(sending->done, jsc_value_new_number(context, static_cast<double>(sending->upload)));
  } else {
    g_error_free(error);
    answer(sending->done, jsc_value_new_null(context));
  }
  g_object_unref(sending->done);
  delete sending;
}

}  // namespace

void upload(WebKitWebPage* page, std::string_view bytes, JSCValue* done) {
  const int fd = sealed_memfd(bytes);
  if (fd < 0) return refuse_upload(done);
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);
  const std::uint64_t number = next_upload++;
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      gtk::kUploadMessage, g_variant_new("(t)", static_cast<guint64>(number)), fds);
  g_object_unref(fds);
  webkit_web_page_send_message_to_view(page, message, nullptr, on_sent,
                                       new Sending{JSC_VALUE(g_object_ref(done)), number});
}

void refuse_upload(JSCValue* done) {
  answer(done, jsc_value_new_null(jsc_value_get_context(done)));
}

}  // namespace kelu::shell::extension
