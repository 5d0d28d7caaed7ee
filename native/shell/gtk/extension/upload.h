#pragma once

// Strings the page sends the program apart from its JSON requests.

#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelu::shell::extension {

// Told, once, the upload's number for the page's next request, or nothing when the program did
// not take it (the page then sends the string inside its request).
using UploadDone = std::function<void(std::optional<std::uint64_t>)>;

// Hands fd, a sealed memory file that becomes the upload's, to the program, then calls done.
void upload(WebKitWebPage* page, int fd, UploadDone done);

}  // namespace kelu::shell::extension
