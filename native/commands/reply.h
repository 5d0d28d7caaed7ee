#pragma once

#include <optional>
#include <string>

#include "base/shared_text.h"
#include "base/status.h"
#include "json/json.h"
#include "shell/shell.h"

namespace kelu::commands {

// One command's outcome as the page receives it: an answer (ok) or a rejection, as compact JSON
// text. An answer object may carry its one big string apart: `text` then holds it, and its place
// in `json` (the key "text") holds null, so the bridge can carry it as bytes.
struct Reply {
  bool ok = false;
  std::string json;
  std::optional<base::SharedText> text;
};

// A value as the answer or the rejection of a command. Text that is not valid UTF-8 (a file
// name from the system, say) has each ill-formed sequence replaced by U+FFFD.
Reply answer(const json::Json& value);
Reply rejection(const json::Json& value);
// Commands whose outcome is nothing (the answer null) or an error text.
Reply null_or_rejection(const base::Status& outcome);

// Hands the reply to the page. Whatever the shell does with it, nothing escapes into the pool
// or the event loop.
void deliver(const shell::Responder& responder, Reply reply) noexcept;

}  // namespace kelu::commands
