#pragma once

// The page's way to take the text of an answer as the string it stands for, made in this
// process from the text's bytes.

#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

namespace kelu::shell::extension {

// Gives bulk (an object of the page whose global context is js) the function takeText(delivery):
// the answer text of page numbered delivery, once, as a string; as a Uint8Array of its UTF-8
// bytes when its characters are all Latin-1 (the page's decoder then makes the string of 8-bit
// units that this process cannot make); null when there is no such text.
void define_take_string(WebKitWebExtension* extension, WebKitWebPage* page, JSGlobalContextRef js,
                        JSObjectRef bulk);

}  // namespace kelu::shell::extension
