#pragma once

#include <webkit2/webkit2.h>

#include "shell/shell.h"

namespace kelu::shell::gtk {

struct PageWindow;

// Replies to a page's request with an answer whose big string travels apart from its JSON. A
// small one is joined back into the JSON text. A big one goes to the web process extension as a
// sealed memory file, written off the main thread, and the reply only names it; when the
// extension does not take it (none is loaded, the web process restarted) the reply carries the
// text as a string beside the JSON instead. Main thread.
void reply_with_text(PageWindow& window, WebKitScriptMessageReply* reply, JSCContext* context,
                     TextAnswer answer);

// The reply that carries a JSON answer as it is, the road of every other answer.
void reply_with_json(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& json);

}  // namespace kelu::shell::gtk
