// The program's own web process extension: the road by which big strings cross between the
// page and the program as bytes instead of JSON text. It gives the page's document, when it
// comes from the page origin, one object `__keluBulk`:
//   min                    strings of more UTF-8 bytes than this are worth sending apart;
//   take(delivery)         the answer text numbered delivery, as a Uint8Array, once (else null);
//   takeText(delivery)     the same text as the string it stands for, made here (./page_string),
//                          or as the Uint8Array when its characters are all Latin-1;
//   sendText(string, done) hands a string's UTF-8 bytes to the program; done(upload number, or
//                          null when it was not taken: not more than min bytes, or refused);
//   send(bytes, done)      the same for bytes the page holds as a Uint8Array.
// A string is converted here (./send_text), three times faster than the page's encoder on
// accented text, and leaves the page no array of bytes to collect. The other way a text is
// decoded here too, twice as fast as the page's decoder on accented text (the engine's own
// string-from-bytes was slower than that decoder).

#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/gtk/extension/page_string.h"
#include "shell/gtk/extension/page_texts.h"
#include "shell/gtk/extension/send_text.h"
#include "shell/gtk/extension/upload.h"
#include "shell/sealed_memfd.h"

namespace kelu::shell::extension {

namespace {

struct Settings {
  WebKitWebExtension* extension = nullptr;
  std::string origin;  // with its final "/"
  std::uint64_t threshold = 0;
};
Settings settings;

// The page a function of __keluBulk belongs to; null once it has gone.
WebKitWebPage* page_of(gpointer data) {
  return webkit_web_extension_get_page(settings.extension, *static_cast<guint64*>(data));
}

JSCValue* take(double delivery, gpointer data) {
  JSCContext* context = jsc_context_get_current();
  WebKitWebPage* page = page_of(data);
  // Numbers beyond what a double holds exactly were never given out.
  if (!page || !(delivery >= 0 && delivery <= 9007199254740992.0))
    return jsc_value_new_null(context);
  return take_text(page, context, static_cast<std::uint64_t>(delivery));
}

// Calls done, a function of the page, once with the upload's number or null.
UploadDone answering(JSCValue* done) {
  g_object_ref(done);
  return [done](std::optional<std::uint64_t> upload) {
    JSCContext* context = jsc_value_get_context(done);
    JSCValue* number = upload ? jsc_value_new_number(context, static_cast<double>(*upload))
                              : jsc_value_new_null(context);
    if (JSCValue* result = jsc_value_function_call(done, JSC_TYPE_VALUE, number, G_TYPE_NONE))
      g_object_unref(result);
    g_object_unref(number);
    g_object_unref(done);
  };
}

void send(JSCValue* bytes, JSCValue* done, gpointer data) {
  WebKitWebPage* page = page_of(data);
  if (!page || !jsc_value_is_function(done)) return;
  UploadDone answer = answering(done);
  int fd = -1;
  if (jsc_value_is_typed_array(bytes) &&
      jsc_value_typed_array_get_type(bytes) == JSC_TYPED_ARRAY_UINT8) {
    gsize size = 0;
    const auto* start = static_cast<const char*>(jsc_value_typed_array_get_data(bytes, &size));
    fd = sealed_memfd(std::string_view(start ? start : "", size));
  }
  if (fd < 0) return answer(std::nullopt);
  upload(page, fd, std::move(answer));
}

void define(JSCValue* object, const char* name, JSCValue* value) {
  jsc_value_object_define_property_data(object, name, static_cast<JSCValuePropertyFlags>(0), value);
  g_object_unref(value);
}

gpointer page_id(WebKitWebPage* page) {
  return new guint64(webkit_web_page_get_id(page));
}
void free_page_id(gpointer data) {
  delete static_cast<guint64*>(data);
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                              gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  drop_texts(page);
  const char* uri = webkit_frame_get_uri(frame);
  if (!uri || !g_str_has_prefix(uri, settings.origin.c_str())) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* bulk = jsc_value_new_object(context, nullptr, nullptr);
  define(bulk, "min", jsc_value_new_number(context, static_cast<double>(settings.threshold)));
  define(bulk, "take",
         jsc_value_new_function(context, "take", G_CALLBACK(take), page_id(page), free_page_id,
                                JSC_TYPE_VALUE, 1, G_TYPE_DOUBLE));
  define(bulk, "send",
         jsc_value_new_function(context, "send", G_CALLBACK(send), page_id(page), free_page_id,
                                G_TYPE_NONE, 2, JSC_TYPE_VALUE, JSC_TYPE_VALUE));
  // The C API's object of the same value; the GObject API gives no way from one to the other.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSGlobalContextRef js = webkit_frame_get_javascript_context_for_script_world(frame, world);
  G_GNUC_END_IGNORE_DEPRECATIONS
  JSCValue* global = jsc_context_get_global_object(context);
  define(global, "__keluBulk", bulk);  // neither writable nor configurable: the page keeps it
  g_object_unref(global);
  g_object_unref(context);
  JSStringRef name = JSStringCreateWithUTF8CString("__keluBulk");
  JSValueRef defined = JSObjectGetProperty(js, JSContextGetGlobalObject(js), name, nullptr);
  JSStringRelease(name);
  if (JSObjectRef object = defined ? JSValueToObject(js, defined, nullptr) : nullptr) {
    define_send_text(settings.extension, page, js, object, settings.threshold);
    define_take_string(settings.extension, page, js, object);
  }
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  hold_texts(page, settings.origin);
}

}  // namespace

}  // namespace kelu::shell::extension

// The program hands over (page origin, threshold); anything else leaves the page without the
// road, and the bridge keeps to strings.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* data) {
  using kelu::shell::extension::settings;
  auto* variant = const_cast<GVariant*>(data);
  if (!variant || !g_variant_is_of_type(variant, G_VARIANT_TYPE("(st)"))) return;
  const gchar* origin = nullptr;
  guint64 threshold = 0;
  g_variant_get(variant, "(&st)", &origin, &threshold);
  settings = {extension, origin, threshold};
  g_signal_connect(extension, "page-created", G_CALLBACK(kelu::shell::extension::on_page_created),
                   nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(kelu::shell::extension::on_window_object_cleared), nullptr);
}
