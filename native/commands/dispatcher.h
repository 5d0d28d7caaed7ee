#pragma once

#include <functional>

#include "commands/application.h"
#include "runtime/runtime.h"
#include "shell/shell.h"

namespace kelu::commands {

// What commands reach besides the page's arguments and the calling window.
struct Services {
  Application& app;
  runtime::Runtime& runtime;
};

// Answers one request of a page, exactly once. An unknown name or an argument that does not
// decode is rejected before anything runs; an inline command answers before this returns, a
// task command once its job on the runtime's pool has ended (run_task). Never throws.
void invoke_handler(Services& services, shell::Shell& shell, shell::CommandRequest request,
                    shell::Responder responder);

using CommandHandler = std::function<void(shell::Shell&, shell::CommandRequest, shell::Responder)>;

// The shell's `command` handler: invoke_handler with a runtime of its own, whose completions
// the shell runs on its main thread. The application must outlive the handler.
CommandHandler command_handler(Application& app, shell::Shell& shell);

}  // namespace kelu::commands
