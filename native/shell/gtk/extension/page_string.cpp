#include "shell/gtk/extension/page_string.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "shell/gtk/extension/page_function.h"
#include "shell/gtk/extension/page_texts.h"
#include "shell/sealed_memfd.h"
#include "shell/utf16_text.h"

namespace kelu::shell::extension {

namespace {

// What one takeText function knows: its page, by id, since the page may go first.
struct Owner {
  WebKitWebExtension* extension;
  guint64 page;
};

// A sealed memory file mapped read-only while it is looked at: its bytes are decoded or copied
// straight from its pages, without a first copy into this process.
struct Unmap {
  std::size_t size;
  void operator()(const char* start) const { ::munmap(const_cast<char*>(start), size); }
};
using Mapping = std::unique_ptr<const char, Unmap>;

// Null when the file cannot be mapped, or is empty.
Mapping map_sealed(int fd, std::size_t size) {
  void* start = size ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  return Mapping(start == MAP_FAILED ? nullptr : static_cast<const char*>(start), Unmap{size});
}

// Enough to tell most texts wider than Latin-1 at once.
constexpr std::size_t kFirstLook = 64 * 1024;

// Below this a text is handled by one thread: starting others would cost more than they save.
// Above it the fresh pages the text fills cost more than the work itself, and threads take them
// in parallel.
constexpr std::size_t kThreadedBytes = 4 << 20;

unsigned threads_for(std::size_t size) {
  if (size < kThreadedBytes) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Big memory is handed back by a thread of its own: unmapping pages that several threads have
// touched, or freeing tens of megabytes, takes milliseconds that the page need not wait.
template <class... Held>
void release_apart(Held... held) {
  try {
    std::thread([... held = std::move(held)] {}).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the memory is handed back here.
  }
}

// The string of bytes, in 16-bit units. The engine copies the units into a string of its own.
JSValueRef string_of(JSContextRef context, std::string_view bytes) {
  std::unique_ptr<char16_t[]> units(
      new (std::nothrow) char16_t[std::max<std::size_t>(bytes.size(), 1)]);
  if (!units) return JSValueMakeNull(context);
  const std::size_t length = utf16_from_utf8(bytes, units.get(), threads_for(bytes.size()));
  JSStringRef string =
      JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(units.get()), length);
  JSValueRef value = JSValueMakeString(context, string);
  JSStringRelease(string);
  if (bytes.size() >= kThreadedBytes) release_apart(std::move(units));
  return value;
}

// The bytes as a new Uint8Array when their text's characters are all Latin-1 (the page's decoder
// makes its string of 8-bit units, which the C API cannot); else nothing, found out from the
// first piece on most texts.
std::optional<JSValueRef> latin1_bytes_of(JSContextRef context, std::string_view bytes) {
  if (text_width(bytes.substr(0, kFirstLook)) == TextWidth::wide) return std::nullopt;
  JSObjectRef array =
      JSObjectMakeTypedArray(context, kJSTypedArrayTypeUint8Array, bytes.size(), nullptr);
  if (!array) return JSValueMakeNull(context);
  auto* out = static_cast<char*>(JSObjectGetTypedArrayBytesPtr(context, array, nullptr));
  if (!copy_if_narrow(bytes, out, threads_for(bytes.size()))) return std::nullopt;
  return array;
}

JSValueRef take_string(JSContextRef context, JSObjectRef function, JSObjectRef, size_t count,
                       const JSValueRef arguments[], JSValueRef*) {
  const auto* owner = owner_of<Owner>(function);
  WebKitWebPage* page =
      owner ? webkit_web_extension_get_page(owner->extension, owner->page) : nullptr;
  const double delivery = count >= 1 && JSValueIsNumber(context, arguments[0])
                              ? JSValueToNumber(context, arguments[0], nullptr)
                              : -1;
  // Numbers beyond what a double holds exactly were never given out.
  if (!page || !(delivery >= 0 && delivery <= 9007199254740992.0)) return JSValueMakeNull(context);
  const int fd = take_held_text(page, static_cast<std::uint64_t>(delivery));
  if (fd < 0) return JSValueMakeNull(context);
  JSValueRef value = JSValueMakeNull(context);
  if (const auto size = sealed_size(fd)) {
    Mapping mapping = map_sealed(fd, *size);
    if (mapping || *size == 0) {
      const std::string_view bytes(mapping ? mapping.get() : "", *size);
      const auto latin1 = latin1_bytes_of(context, bytes);
      value = latin1 ? *latin1 : string_of(context, bytes);
    }
    if (*size >= kThreadedBytes) release_apart(std::move(mapping));
  }
  ::close(fd);
  return value;
}

}  // namespace

void define_take_string(WebKitWebExtension* extension, WebKitWebPage* page, JSGlobalContextRef js,
                        JSObjectRef bulk) {
  define_owned_function<Owner, take_string>(js, bulk, "takeText",
                                            new Owner{extension, webkit_web_page_get_id(page)});
}

}  // namespace kelu::shell::extension
