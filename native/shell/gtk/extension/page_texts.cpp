#include "shell/gtk/extension/page_texts.h"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <map>

#include "shell/gtk/messages.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell::extension {

namespace {

using gtk::kTextMessage;
constexpr const char* kHeldKey = "kelu-texts";
// The page takes each text as soon as its reply arrives: more than a few waiting means a page
// that will not take them, and the memory is not kept for it.
constexpr std::size_t kMostHeld = 16;

struct Held {
  std::string origin;
  std::map<std::uint64_t, int> texts;  // delivery number → sealed memory file

  ~Held() { clear(); }
  void clear() {
    for (const auto& [delivery, fd] : texts) ::close(fd);
    texts.clear();
  }
};

Held* held_of(WebKitWebPage* page) {
  return static_cast<Held*>(g_object_get_data(G_OBJECT(page), kHeldKey));
}

// Unhandled, the message tells the program to put the text in the reply itself.
gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), kTextMessage) != 0) return FALSE;
  Held* held = held_of(page);
  const char* uri = webkit_web_page_get_uri(page);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!held || !uri || !g_str_has_prefix(uri, held->origin.c_str()) || !parameters ||
      !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tt)")) || !fds ||
      g_unix_fd_list_get_length(fds) != 1 || held->texts.size() >= kMostHeld) {
    return FALSE;
  }
  guint64 delivery = 0;
  guint64 size = 0;
  g_variant_get(parameters, "(tt)", &delivery, &size);
  const int fd = g_unix_fd_list_get(fds, 0, nullptr);
  if (fd < 0) return FALSE;
  if (sealed_size(fd) != size || !held->texts.emplace(delivery, fd).second) {
    ::close(fd);
    return FALSE;
  }
  webkit_user_message_send_reply(message, webkit_user_message_new(kTextMessage, nullptr));
  return TRUE;
}

}  // namespace

void hold_texts(WebKitWebPage* page, std::string origin) {
  g_object_set_data_full(G_OBJECT(page), kHeldKey, new Held{std::move(origin), {}},
                         [](gpointer data) { delete static_cast<Held*>(data); });
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_message), nullptr);
}

void drop_texts(WebKitWebPage* page) {
  if (Held* held = held_of(page)) held->clear();
}

int take_held_text(WebKitWebPage* page, std::uint64_t delivery) {
  Held* held = held_of(page);
  if (!held) return -1;
  const auto found = held->texts.find(delivery);
  if (found == held->texts.end()) return -1;
  const int fd = found->second;
  held->texts.erase(found);
  return fd;
}

JSCValue* take_text(WebKitWebPage* page, JSCContext* context, std::uint64_t delivery) {
  const int fd = take_held_text(page, delivery);
  if (fd < 0) return jsc_value_new_null(context);
  const auto size = sealed_size(fd);
  // Made by the web process itself and filled at once: memory it did not allocate cannot
  // become an array here.
  JSCValue* bytes =
      size ? jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, *size) : nullptr;
  const bool read =
      bytes &&
      read_sealed(fd, static_cast<char*>(jsc_value_typed_array_get_data(bytes, nullptr)), *size);
  ::close(fd);
  if (read) return bytes;
  if (bytes) g_object_unref(bytes);
  return jsc_value_new_null(context);
}

}  // namespace kelu::shell::extension
