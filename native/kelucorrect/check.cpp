#include "kelucorrect/check.h"

#include "json/args.h"
#include "kelucorrect/status.h"
#include "runtime/runtime.h"

namespace kelu::kelucorrect {
namespace {

constexpr const char* kCommand = "kelucorrect_check";

// Runs on the pool: the configuration read and the checker's whole run never hold the main
// thread. The answer is written here too, once the run is over.
CommandReply check_on_pool(std::string text, bool international) {
  CheckerStatus status = read_checker_status(checker_config_path());
  if (!status.enabled || !status.cli_path)
    return {false, "KeluCorrect n'est pas activé pour KeluText"};
  CheckerRun run = check_text_job(std::move(*status.cli_path), std::move(text), international);
  if (run.failure) return {false, std::move(*run.failure)};
  return {true, write_checker_remarks(run.remarks)};
}

}  // namespace

CheckerRun check_text_job(std::string cli_path, std::string text, bool international) {
  return run_checker(cli_path, text, international);
}

void kelucorrect_check(runtime::Runtime& runtime, const json::Json& args, CheckCompletion done) {
  json::Args decoded(kCommand, args);
  auto text = decoded.required_string("text");
  auto international = decoded.required_bool("international");
  if (decoded.failed()) {
    done({false, decoded.error()});
    return;
  }
  runtime.spawn_blocking<CommandReply>(
      [text = std::move(*text), international = *international]() mutable {
        return check_on_pool(std::move(text), international);
      },
      [done = std::move(done)](runtime::JobResult<CommandReply> result) {
        // Our runtime never cancels a job: a job without a value is one that failed.
        if (result.value) {
          done(std::move(*result.value));
        } else {
          done({false, std::move(result.failure)});
        }
      });
}

}  // namespace kelu::kelucorrect
