#pragma once

// Strings the page sends the program apart from its JSON requests.

#include <webkit2/webkit-web-extension.h>

namespace kelu::shell::extension {

// Hands bytes (a Uint8Array) to the program as a sealed memory file, then calls done with the
// upload's number for the page's next request, or with null when the program did not take it
// (the page then sends the string inside its request).
void upload(WebKitWebPage* page, JSCValue* bytes, JSCValue* done);

}  // namespace kelu::shell::extension
