#pragma once

// The page's way to send a big string as its UTF-8 bytes, converted in this process.

#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

#include <cstdint>

namespace kelu::shell::extension {

// Gives bulk (an object of the page whose global context is js) the function
// sendText(string, done): it hands the string's UTF-8 bytes to the program as an upload of page
// and calls done with the upload's number, or with null when it is not taken: not more than
// min bytes, not a string, a string with a lone surrogate (the conversion would replace it
// unseen; the page keeps such a string in its JSON, where the program refuses it by name), or
// refused by the program.
void define_send_text(WebKitWebExtension* extension, WebKitWebPage* page, JSGlobalContextRef js,
                      JSObjectRef bulk, std::uint64_t min);

}  // namespace kelu::shell::extension
