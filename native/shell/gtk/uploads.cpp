#include "shell/gtk/uploads.h"

#include <gio/gunixfdlist.h>

#include <memory>
#include <utility>
#include <vector>

#include "shell/gtk/messages.h"
#include "shell/gtk/page_window.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell::gtk {

namespace {

// A page sends a string apart only to name it in its next request: more than a few waiting
// means requests that never came, and their memory is not held for them.
constexpr std::size_t kMostHeld = 16;

gboolean on_user_message(WebKitWebView* view, WebKitUserMessage* message, PageWindow* window) {
  if (g_strcmp0(webkit_user_message_get_name(message), kUploadMessage) != 0) return FALSE;
  // Unhandled, the page's extension is told so and the string goes inside the JSON instead.
  const char* uri = webkit_web_view_get_uri(view);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!uri || !within_page_origin(uri) || !parameters ||
      !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(t)")) || !fds ||
      g_unix_fd_list_get_length(fds) != 1) {
    return FALSE;
  }
  guint64 upload = 0;
  g_variant_get(parameters, "(t)", &upload);
  base::UniqueFd fd(g_unix_fd_list_get(fds, 0, nullptr));
  if (!fd || !sealed_size(fd.get())) return FALSE;
  if (!window->uploads.add(upload, std::move(fd))) return FALSE;
  webkit_user_message_send_reply(message, webkit_user_message_new(kUploadMessage, nullptr));
  return TRUE;
}

// The strings of one request, mapped on a worker. Owns a reference to `alive` and the files.
struct Taking {
  GCancellable* alive;
  BridgeRequest request;
  Responder responder;
  std::function<void(BridgeRequest, Responder)> ready;
  std::vector<base::UniqueFd> fds;  // one per entry of request.bulk
  std::string error;

  ~Taking() { g_object_unref(alive); }
};

void map_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* taking = static_cast<Taking*>(data);
  for (std::size_t i = 0; i < taking->fds.size() && taking->error.empty(); ++i) {
    const BulkArgument& argument = taking->request.bulk[i];
    std::optional<base::SharedText> text = map_sealed(taking->fds[i].get());
    // Not checked here: the commands check what they need (decode_args).
    if (!text) {
      taking->error = held_text_error(argument.key, "est illisible");
    } else {
      taking->request.held.push_back({argument.key, std::move(*text)});
    }
  }
  g_task_return_boolean(task, TRUE);
}

void on_mapped(GObject*, GAsyncResult* result, gpointer) {
  std::unique_ptr<Taking> taking(static_cast<Taking*>(g_task_get_task_data(G_TASK(result))));
  if (g_cancellable_is_cancelled(taking->alive)) return;  // the window has gone
  if (!taking->error.empty()) return taking->responder.reject(Json(taking->error));
  taking->ready(std::move(taking->request), std::move(taking->responder));
}

}  // namespace

bool Uploads::add(std::uint64_t upload, base::UniqueFd fd) {
  // Refused, fd closes as it goes out of scope.
  return held_.size() < kMostHeld && held_.try_emplace(upload, std::move(fd)).second;
}

base::UniqueFd Uploads::take(std::uint64_t upload) {
  const auto found = held_.find(upload);
  if (found == held_.end()) return {};
  base::UniqueFd fd = std::move(found->second);
  held_.erase(found);
  return fd;
}

void connect_uploads(PageWindow& window) {
  g_signal_connect(window.view, "user-message-received", G_CALLBACK(on_user_message), &window);
}

void take_bulk_arguments(PageWindow& window, BridgeRequest request, Responder responder,
                         std::function<void(BridgeRequest, Responder)> ready) {
  // Made in place: a copy would drop the reference twice.
  std::unique_ptr<Taking> taking(new Taking{G_CANCELLABLE(g_object_ref(window.alive)),
                                            std::move(request),
                                            std::move(responder),
                                            std::move(ready),
                                            {},
                                            {}});
  for (const BulkArgument& argument : taking->request.bulk) {
    base::UniqueFd fd = window.uploads.take(argument.upload);
    if (!fd)
      return taking->responder.reject(Json(held_text_error(argument.key, "n'est pas arrivé")));
    taking->fds.push_back(std::move(fd));
  }
  GTask* task = g_task_new(nullptr, nullptr, on_mapped, nullptr);
  g_task_set_task_data(task, taking.release(), nullptr);
  g_task_run_in_thread(task, map_in_thread);
  g_object_unref(task);
}

}  // namespace kelu::shell::gtk
