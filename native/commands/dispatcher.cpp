#include "commands/dispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/quote.h"
#include "commands/app_commands.h"
#include "commands/checker_commands.h"
#include "commands/command_args.h"
#include "commands/file_commands.h"
#include "commands/file_json.h"
#include "commands/reply.h"
#include "commands/store_commands.h"
#include "commands/task.h"
#include "office/launcher.h"
#include "store/prefs.h"

namespace kelu::commands {
namespace {

struct Call {
  Services& services;
  shell::Shell& shell;
  const std::string& window;
  CommandArgs& args;  // their strings moved out of the request, never copied
};

// Inline commands run on the main thread inside the request.
using InlineRun = Reply (*)(Call&);

// Task commands hand a blocking job to the runtime's pool and answer when it ends; `failed`
// turns the runtime's description of a job that died, or of a start that threw, into the
// command's reply.
struct Task {
  Job (*start)(Call&);
  JobFailed failed;
};

struct Command {
  std::string_view name;
  std::vector<ArgKey> keys;  // decoded in this order; the first failure ends the request
  std::variant<InlineRun, Task> run;
};

// The task commands other than the file commands reject with the runtime's text as it is.
Reply plain_job_failed(std::string description) {
  return rejection(std::move(description));
}

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"read_text",
       {{"path", ArgType::Text}, {"encoding", ArgType::Text, true}, {"force", ArgType::Flag, true}},
       Task{[](Call& call) -> Job {
              return [args = ReadTextArgs{call.args.text("path"), call.args.maybe_text("encoding"),
                                          call.args.flag_or_false("force")}] {
                return read_text_job(args);
              };
            },
            file_job_failed}},
      {"write_text",
       {{"path", ArgType::Text},
        {"text", ArgType::TextBytes},
        {"encoding", ArgType::Text},
        {"bom", ArgType::Flag},
        {"eol", ArgType::LineEnding}},
       Task{[](Call& call) -> Job {
              // The text stays where it arrived: copies of the job share it.
              return [args = WriteTextArgs{call.args.text("path"), call.args.shared_text("text"),
                                           call.args.text("encoding"), call.args.flag("bom"),
                                           *eol_from_json(call.args.text("eol"))}] {
                return write_text_job(args);
              };
            },
            file_job_failed}},
      {"stat_files",
       {{"paths", ArgType::Texts}},
       [](Call& call) { return answer(stat_files(call.args.texts("paths"))); }},
      {"prefs_load",
       {},
       [](Call& call) { return answer(store::load_prefs(call.services.app.data_dir())); }},
      {"prefs_save",
       {{"prefs", ArgType::Any}},
       [](Call& call) {
         return null_or_rejection(prefs_save(call.shell, call.window, call.services.app.data_dir(),
                                             call.args.value("prefs")));
       }},
      {"recent_files",
       {{"add", ArgType::Text, true},
        {"remove", ArgType::Text, true},
        {"clear", ArgType::Flag, true}},
       [](Call& call) {
         store::RecentChange change{call.args.maybe_text("add"), call.args.maybe_text("remove"),
                                    call.args.flag_or_false("clear")};
         return answer(recent_files(call.shell, call.services.app.data_dir(), change));
       }},
      {"take_launches",
       {},
       [](Call& call) { return answer(call.services.app.take_launches(call.window)); }},
      {"new_window",
       {{"files", ArgType::Texts}},
       Task{[](Call& call) -> Job {
              // The opener waits for the shell to build the window on the main thread.
              return [&shell = call.shell, &app = call.services.app,
                      files = call.args.texts("files")]() mutable {
                return new_window(app, shell, std::move(files));
              };
            },
            plain_job_failed}},
      {"open_in_writer",
       {{"path", ArgType::Text}},
       [](Call& call) {
         return null_or_rejection(office::open_in_writer(call.args.text("path")));
       }},
      {"app_info", {}, [](Call&) { return answer(app_info()); }},
      {"system_theme",
       {},
       Task{[](Call& call) -> Job {
              return [&shell = call.shell] { return answer(system_theme(shell)); };
            },
            // A query that died tells nothing about the desktop.
            [](std::string) { return answer(nullptr); }}},
      {"print_page",
       {},
       [](Call& call) { return null_or_rejection(print_page(call.shell, call.window)); }},
      {"kelucorrect_status", {}, [](Call&) { return kelucorrect_status(); }},
      {"kelucorrect_check",
       {{"text", ArgType::Text}, {"international", ArgType::Flag}},
       Task{[](Call& call) -> Job {
              return
                  [text = call.args.text("text"), international = call.args.flag("international")] {
                    return kelucorrect_check(text, international);
                  };
            },
            plain_job_failed}},
      {"kelucorrect_open", {}, [](Call&) { return kelucorrect_open(); }},
  };
  return table;
}

const Command* find_command(std::string_view name) {
  for (const Command& command : command_table())
    if (command.name == name) return &command;
  return nullptr;
}

void dispatch(Services& services, shell::Shell& shell, shell::CommandRequest& request,
              const shell::Responder& responder) {
  const Command* command = find_command(request.command);
  if (!command) return responder.reject("Commande inconnue : " + base::guillemets(request.command));
  base::Expected<CommandArgs> args =
      decode_args(command->name, command->keys, request.args, request.held);
  if (!args.ok()) return responder.reject(std::move(args).error());
  Call call{services, shell, request.window, *args};
  try {
    if (const InlineRun* run = std::get_if<InlineRun>(&command->run))
      return deliver(responder, (*run)(call));
    const Task& task = std::get<Task>(command->run);
    run_task(services.runtime, task.start(call), task.failed,
             [responder](Reply reply) { deliver(responder, std::move(reply)); });
  } catch (const std::exception& e) {
    // Never reaches the event loop: the page gets the command's own failure form.
    std::string description =
        "La commande " + base::guillemets(request.command) + " a échoué : " + e.what();
    if (const Task* task = std::get_if<Task>(&command->run))
      return deliver(responder, task->failed(std::move(description)));
    deliver(responder, rejection(std::move(description)));
  }
}

}  // namespace

void invoke_handler(Services& services, shell::Shell& shell, shell::CommandRequest request,
                    shell::Responder responder) {
  try {
    dispatch(services, shell, request, responder);
  } catch (...) {
    // Only building a rejection text can get here (out of memory); the responder's own
    // fallback then tells the page.
  }
}

CommandHandler command_handler(Application& app, shell::Shell& shell) {
  // Kept by the handler, which the shell keeps until the process ends. Tasks may block for
  // long (a checker up to its time limit, a slow network file): the pool grows for them, so a
  // save never waits for a free thread behind them.
  constexpr std::size_t task_threads = 64;
  struct Owned {
    Owned(Application& app, shell::Shell& shell)
        : runtime(task_threads,
                  [&shell](std::function<void()> task) { shell.post(std::move(task)); }),
          services{app, runtime} {}
    runtime::Runtime runtime;
    Services services;
  };
  auto owned = std::make_shared<Owned>(app, shell);
  return [owned](shell::Shell& shell, shell::CommandRequest request, shell::Responder responder) {
    invoke_handler(owned->services, shell, std::move(request), std::move(responder));
  };
}

}  // namespace kelu::commands
