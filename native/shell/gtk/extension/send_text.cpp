#include "shell/gtk/extension/send_text.h"

#include <unistd.h>

#include <memory>
#include <optional>

#include "shell/gtk/extension/page_function.h"
#include "shell/gtk/extension/upload.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell::extension {

namespace {

// What one sendText function knows: its page (by id: the page may go first) and the minimum.
struct Owner {
  WebKitWebExtension* extension;
  guint64 page;
  std::uint64_t min;
};

// Calls done, a function of the page, once with the upload's number or null; done and its
// context are kept alive until then.
UploadDone answering(JSContextRef context, JSObjectRef done) {
  JSGlobalContextRef global = JSGlobalContextRetain(JSContextGetGlobalContext(context));
  JSValueProtect(global, done);
  return [global, done](std::optional<std::uint64_t> upload) {
    JSValueRef number =
        upload ? JSValueMakeNumber(global, static_cast<double>(*upload)) : JSValueMakeNull(global);
    JSObjectCallAsFunction(global, done, nullptr, 1, &number, nullptr);
    JSValueUnprotect(global, done);
    JSGlobalContextRelease(global);
  };
}

// The C API, unlike the GObject one, reaches the string's own UTF-16 units, without a copy when
// the string holds 16-bit units: the conversion to UTF-8 is then ours, a piece at a time straight
// into the memory file, about twice as fast as the engine's own on accented text.
JSValueRef send_text(JSContextRef context, JSObjectRef function, JSObjectRef, size_t count,
                     const JSValueRef arguments[], JSValueRef*) {
  JSValueRef nothing = JSValueMakeUndefined(context);
  const auto* owner = owner_of<Owner>(function);
  WebKitWebPage* page =
      owner ? webkit_web_extension_get_page(owner->extension, owner->page) : nullptr;
  if (!page || count < 2 || !JSValueIsObject(context, arguments[1])) return nothing;
  JSObjectRef done = JSValueToObject(context, arguments[1], nullptr);
  if (!done || !JSObjectIsFunction(context, done)) return nothing;
  UploadDone answer = answering(context, done);
  if (!JSValueIsString(context, arguments[0])) {
    answer(std::nullopt);
    return nothing;
  }
  JSStringRef text = JSValueToStringCopy(context, arguments[0], nullptr);
  std::size_t size = 0;
  const int fd =
      text ? sealed_utf8_memfd(JSStringGetCharactersPtr(text), JSStringGetLength(text), &size) : -1;
  if (text) JSStringRelease(text);
  if (fd >= 0 && size > owner->min) {
    upload(page, fd, std::move(answer));
  } else {
    if (fd >= 0) ::close(fd);
    answer(std::nullopt);
  }
  return nothing;
}

}  // namespace

void define_send_text(WebKitWebExtension* extension, WebKitWebPage* page, JSGlobalContextRef js,
                      JSObjectRef bulk, std::uint64_t min) {
  define_owned_function<Owner, send_text>(js, bulk, "sendText",
                                          new Owner{extension, webkit_web_page_get_id(page), min});
}

}  // namespace kelu::shell::extension
