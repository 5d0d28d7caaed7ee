#pragma once

// The checker commands over the checker bridge: kelucorrect_status, kelucorrect_check and
// kelucorrect_open, each reading the checker's configuration afresh.

#include <string>

#include "commands/reply.h"

namespace kelu::commands {

// kelucorrect_status: the checker's status as its JSON object. Never rejects.
Reply kelucorrect_status();

// kelucorrect_check's blocking job: the remarks as a JSON array, written straight into the
// answer, or the failure as a plain-text rejection.
Reply kelucorrect_check(const std::string& text, bool international);

// kelucorrect_open: null once the checker's desktop application was started, else the refusal.
Reply kelucorrect_open();

}  // namespace kelu::commands
