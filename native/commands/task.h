#pragma once

#include <functional>
#include <string>

#include "commands/reply.h"
#include "runtime/runtime.h"

namespace kelu::commands {

// The blocking work of a task command: runs on the runtime's pool and makes the whole reply
// there, so a big answer is never serialised on the main thread.
using Job = std::function<Reply()>;

// Turns the runtime's description of a job that died into the command's reply.
using JobFailed = Reply (*)(std::string description);

// The one road from a task command to its answer: runs the job on the runtime's pool, then hands
// done its reply on the main thread, or failed(description) when the job died.
void run_task(runtime::Runtime& runtime, Job job, JobFailed failed,
              std::function<void(Reply)> done);

}  // namespace kelu::commands
