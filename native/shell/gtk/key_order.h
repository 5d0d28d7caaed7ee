#pragma once

#include <webkit2/webkit2.h>

namespace kelu::shell::gtk {

// Keys reach the focused page first and in the order they were typed; the window's shortcuts
// and mnemonics take only the keys the page leaves. Without this, a shortcut pressed right
// after typing would run before the page has seen the last keys.
void give_keys_to_page_first(GtkWindow* window, WebKitWebView* view);

}  // namespace kelu::shell::gtk
