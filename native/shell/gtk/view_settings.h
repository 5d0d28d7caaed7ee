#pragma once

#include <webkit2/webkit2.h>

namespace kelu::shell::gtk {

// Sets up a new web view's settings for the machine it runs on, before its page loads.
// Without a GPU, WebKit's compositor would draw every frame with OpenGL done in software:
// a key press takes twice as long to show and a window can go on repainting after it was
// handed a file. Pages are then drawn without compositing; with a GPU, WebKit's own policy
// holds.
void apply_view_settings(WebKitWebView* view);

// Sets up the toolkit for the web views, once, before the first one. Scroll bars stay drawn
// instead of overlaid: an overlaid bar is revealed at every change of a page's height (an
// opened file settling, a hand-over) and then fades out, repainting the window at every frame
// for seconds.
void apply_toolkit_settings();

}  // namespace kelu::shell::gtk
