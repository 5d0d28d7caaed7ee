#pragma once

#include <functional>
#include <string>

#include "json/json.h"
#include "kelucorrect/run.h"

namespace kelu::runtime {
class Runtime;
}

namespace kelu::kelucorrect {

// The outcome of a command that answers later: the answer as JSON text, or the rejection as a
// plain string.
struct CommandReply {
  bool accepted = false;
  std::string text;
};

using CheckCompletion = std::function<void(CommandReply)>;

// The blocking job of a check: the run's remarks or its failure message, unchanged.
CheckerRun check_text_job(std::string cli_path, std::string text, bool international);

// The command kelucorrect_check {text, international}. The arguments are decoded on the calling
// thread; a rejection of them reaches `done` before this returns. Otherwise the configuration
// is read and the checker run on the runtime's pool, and `done` gets, on the main thread, the
// JSON array of remarks, "KeluCorrect n'est pas activé pour KeluText", the run's message or the
// runtime's text for a failed job.
void kelucorrect_check(runtime::Runtime& runtime, const json::Json& args, CheckCompletion done);

}  // namespace kelu::kelucorrect
