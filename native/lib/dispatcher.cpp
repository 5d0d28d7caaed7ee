#include "lib/dispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "kelucorrect/app_launch.h"
#include "kelucorrect/check.h"
#include "kelucorrect/status.h"
#include "lib/app_commands.h"
#include "lib/command_args.h"
#include "lib/office.h"
#include "lib/prefs.h"
#include "lib/recent.h"
#include "lib/windows.h"
#include "textio/jobs.h"
#include "textio/records.h"

namespace kelu::app {
namespace {

using json::Json;

// One answer or one rejection.
struct Reply {
  bool accepted;
  Json value;
};

Reply answer(Json value) {
  return {true, std::move(value)};
}
Reply rejection(Json value) {
  return {false, std::move(value)};
}
// Commands whose outcome is nothing or an error text.
Reply null_or_rejection(const std::optional<std::string>& error) {
  return error ? rejection(*error) : answer(nullptr);
}

struct Call {
  Services& services;
  shell::Shell& shell;
  const std::string& window;
  CommandArgs& args;  // their strings moved out of the request, never copied
};

// Inline commands run on the main thread inside the request.
using InlineRun = Reply (*)(Call&);
// Task commands hand a blocking job to the pool, which answers from there; `failed` turns the
// runtime's description of a job that died into the command's reply.
using Job = std::function<void(const shell::Responder&)>;
struct Task {
  Job (*start)(Call&);
  Reply (*failed)(std::string description);
};

// Task commands of a module that runs its own work on the runtime and answers once; `failed`
// as for Task, for a start that threw.
struct OwnTask {
  void (*start)(Call&, const shell::Responder&);
  Reply (*failed)(std::string description);
};

struct Command {
  std::string_view name;
  std::vector<ArgKey> keys;  // decoded in this order; the first failure ends the request
  std::variant<InlineRun, Task, OwnTask> run;
};

// Whatever the shell does with the value, nothing may escape into the pool or the event loop.
void deliver(const shell::Responder& responder, Reply reply) noexcept {
  try {
    if (reply.accepted)
      responder.resolve(std::move(reply.value));
    else
      responder.reject(std::move(reply.value));
  } catch (...) {
  }
}

// The same for a value whose JSON text was made on the pool.
void deliver_json(const shell::Responder& responder, bool accepted,
                  std::string json_text) noexcept {
  try {
    if (accepted)
      responder.resolve_json(std::move(json_text));
    else
      responder.reject_json(std::move(json_text));
  } catch (...) {
  }
}

textio::FileCommandDone file_answer(const shell::Responder& responder) {
  return [responder](textio::FileCommandAnswer answer) {
    if (!answer.text) return deliver_json(responder, answer.ok, std::move(answer.json));
    try {
      responder.resolve_with_text({std::move(answer.json), "text", std::move(*answer.text)});
    } catch (...) {
    }
  };
}

// The file commands reject with an AppError only, also when their job died.
Reply file_job_failed(std::string description) {
  return rejection(textio::to_json(textio::AppError{"io", std::move(description), {}, {}, {}}));
}
Reply plain_job_failed(std::string description) {
  return rejection(std::move(description));
}

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"read_text",
       {{"path", ArgType::Text}, {"encoding", ArgType::Text, true}, {"force", ArgType::Flag, true}},
       OwnTask{[](Call& call, const shell::Responder& responder) {
                 textio::read_text_job(call.services.runtime,
                                       {call.args.text("path"), call.args.maybe_text("encoding"),
                                        call.args.flag_or_false("force")},
                                       file_answer(responder));
               },
               file_job_failed}},
      {"write_text",
       {{"path", ArgType::Text},
        {"text", ArgType::Text},
        {"encoding", ArgType::Text},
        {"bom", ArgType::Flag},
        {"eol", ArgType::LineEnding}},
       OwnTask{[](Call& call, const shell::Responder& responder) {
                 textio::write_text_job(
                     call.services.runtime,
                     {call.args.text("path"), call.args.text("text"), call.args.text("encoding"),
                      call.args.flag("bom"), *textio::eol_from_json(call.args.text("eol"))},
                     file_answer(responder));
               },
               file_job_failed}},
      {"stat_files",
       {{"paths", ArgType::Texts}},
       [](Call& call) { return answer(stat_files(call.args.texts("paths"))); }},
      {"prefs_load",
       {},
       [](Call& call) { return answer(prefs_load(call.services.state.data_dir())); }},
      {"prefs_save",
       {{"prefs", ArgType::Any}},
       [](Call& call) {
         return null_or_rejection(prefs_save(
             call.shell, call.window, call.services.state.data_dir(), call.args.value("prefs")));
       }},
      {"recent_files",
       {{"add", ArgType::Text, true},
        {"remove", ArgType::Text, true},
        {"clear", ArgType::Flag, true}},
       [](Call& call) {
         RecentChange change{call.args.maybe_text("add"), call.args.maybe_text("remove"),
                             call.args.flag_or_false("clear")};
         return answer(recent_files(call.shell, call.services.state.data_dir(), change));
       }},
      {"take_launches",
       {},
       [](Call& call) { return answer(take_launches(call.services.state, call.window)); }},
      {"new_window",
       {{"files", ArgType::Texts}},
       Task{[](Call& call) -> Job {
              // The opener waits for the shell to build the window on the main thread.
              return [&shell = call.shell, &state = call.services.state,
                      files = call.args.texts("files")](const shell::Responder& responder) mutable {
                new_window(shell, state, std::move(files), responder);
              };
            },
            plain_job_failed}},
      {"open_in_writer",
       {{"path", ArgType::Text}},
       [](Call& call) { return null_or_rejection(open_in_writer(call.args.text("path"))); }},
      {"app_info", {}, [](Call&) { return answer(app_info()); }},
      {"system_theme",
       {},
       Task{[](Call& call) -> Job {
              return [&shell = call.shell](const shell::Responder& responder) {
                deliver(responder, answer(system_theme(shell)));
              };
            },
            // A query that died tells nothing about the desktop.
            [](std::string) { return answer(nullptr); }}},
      {"print_page",
       {},
       [](Call& call) { return null_or_rejection(print_page(call.shell, call.window)); }},
      {"kelucorrect_status",
       {},
       [](Call&) { return answer(*json::parse(kelucorrect::kelucorrect_status())); }},
      {"kelucorrect_check",
       {{"text", ArgType::Text}, {"international", ArgType::Flag}},
       OwnTask{[](Call& call, const shell::Responder& responder) {
                 const Json object{{"text", call.args.text("text")},
                                   {"international", call.args.flag("international")}};
                 kelucorrect::kelucorrect_check(
                     call.services.runtime, object, [responder](kelucorrect::CommandReply reply) {
                       // An answer is the JSON text of the remarks, a rejection a plain text.
                       if (reply.accepted)
                         deliver_json(responder, true, std::move(reply.text));
                       else
                         deliver(responder, rejection(std::move(reply.text)));
                     });
               },
               plain_job_failed}},
      {"kelucorrect_open",
       {},
       [](Call&) { return null_or_rejection(kelucorrect::kelucorrect_open()); }},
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
  if (!command)
    return responder.reject("Commande inconnue : " + textio::guillemets(request.command));
  std::string error;
  std::optional<CommandArgs> args = decode_args(command->name, command->keys, request.args, &error);
  if (!args) return responder.reject(std::move(error));
  Call call{services, shell, request.window, *args};
  try {
    if (const InlineRun* run = std::get_if<InlineRun>(&command->run))
      return deliver(responder, (*run)(call));
    if (const OwnTask* own = std::get_if<OwnTask>(&command->run))
      return own->start(call, responder);
    const Task& task = std::get<Task>(command->run);
    // The job answers from the pool, so a big answer is serialised there and not on the main
    // thread; only a job that died is answered from its completion.
    services.runtime.spawn_blocking<bool>(
        [job = task.start(call), responder] {
          job(responder);
          return true;
        },
        [responder, failed = task.failed](runtime::JobResult<bool> result) {
          if (!result.value) deliver(responder, failed(std::move(result.failure)));
        });
  } catch (const std::exception& e) {
    // Never reaches the event loop: the page gets the command's own failure form.
    std::string description =
        "La commande " + textio::guillemets(request.command) + " a échoué : " + e.what();
    if (const Task* task = std::get_if<Task>(&command->run))
      return deliver(responder, task->failed(std::move(description)));
    if (const OwnTask* own = std::get_if<OwnTask>(&command->run))
      return deliver(responder, own->failed(std::move(description)));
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

CommandHandler command_handler(AppState& state, shell::Shell& shell) {
  // Kept by the handler, which the shell keeps until the process ends. Tasks may block for
  // long (a checker up to its time limit, a slow network file): the pool grows for them, so a
  // save never waits for a free thread behind them.
  constexpr std::size_t task_threads = 64;
  struct Owned {
    Owned(AppState& state, shell::Shell& shell)
        : runtime(task_threads,
                  [&shell](std::function<void()> task) { shell.post(std::move(task)); }),
          services{state, runtime} {}
    runtime::Runtime runtime;
    Services services;
  };
  auto owned = std::make_shared<Owned>(state, shell);
  return [owned](shell::Shell& shell, shell::CommandRequest request, shell::Responder responder) {
    invoke_handler(owned->services, shell, std::move(request), std::move(responder));
  };
}

}  // namespace kelu::app
