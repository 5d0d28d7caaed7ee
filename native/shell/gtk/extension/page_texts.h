#pragma once

// The texts the program sends a page for the answers of its requests, held in the web process
// until the page takes each, once, by the number the request's reply named.

#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <string>

namespace kelu::shell::extension {

// Holds the texts the program sends page while it shows a document of origin.
void hold_texts(WebKitWebPage* page, std::string origin);

// Forgets what the page's previous document did not take.
void drop_texts(WebKitWebPage* page);

// The sealed memory file of the text numbered delivery, the caller's to close, or -1 when the page
// has no such text (taken already or never sent): each text is taken once.
int take_held_text(WebKitWebPage* page, std::uint64_t delivery);

// The text numbered delivery as a new Uint8Array of its UTF-8 bytes, or null when the page has
// no such text (taken already, never sent, or unreadable).
JSCValue* take_text(WebKitWebPage* page, JSCContext* context, std::uint64_t delivery);

}  // namespace kelu::shell::extension
