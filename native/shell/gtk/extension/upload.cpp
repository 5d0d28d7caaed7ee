#include "shell/gtk/extension/upload.h"

#include <gio/gunixfdlist.h>

#include <memory>
#include <utility>

#include "shell/gtk/messages.h"

namespace kelu::shell::extension {

namespace {

// Numbers the uploads of this web process; the program keeps them per window.
std::uint64_t next_upload = 1;

struct Sending {
  UploadDone done;
  std::uint64_t upload;
};

void on_sent(GObject* page, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Sending> sending(static_cast<Sending*>(data));
  GError* error = nullptr;
  WebKitUserMessage* reply =
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(page), result, &error);
  if (reply) {
    g_object_ref_sink(reply);
    g_object_unref(reply);
    sending->done(sending->upload);
  } else {
    g_error_free(error);
    sending->done(std::nullopt);
  }
}

}  // namespace

void upload(WebKitWebPage* page, int fd, UploadDone done) {
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);
  const std::uint64_t number = next_upload++;
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      gtk::kUploadMessage, g_variant_new("(t)", static_cast<guint64>(number)), fds);
  g_object_unref(fds);
  webkit_web_page_send_message_to_view(page, message, nullptr, on_sent,
                                       new Sending{std::move(done), number});
}

}  // namespace kelu::shell::extension
