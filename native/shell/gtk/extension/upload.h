#pragma once

// Strings the page sends the program apart from its JSON requests.

#include <webkit2/webkit-web-extension.h>

#include <string_view>

namespace kelu::shell::extension {

// Hands bytes to the program as a sealed memory file, then calls done (a function of the page)
// with the upload's number for the page's next request, or with null when the program did not
// take it (the page then sends the string inside its request).
void upload(WebKitWebPage* page, std::string_view bytes, JSCValue* done);

// Calls done with null at once: the bytes were not sent.
void refuse_upload(JSCValue* done);

}  // namespace kelu::shell::extension
