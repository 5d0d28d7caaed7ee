#include "commands/task.h"

#include <utility>

namespace kelu::commands {

void run_task(runtime::Runtime& runtime, Job job, JobFailed failed,
              std::function<void(Reply)> done) {
  runtime.spawn_blocking<Reply>(
      std::move(job), [failed, done = std::move(done)](runtime::JobResult<Reply> result) {
        // Our runtime never cancels a job: a job without a value is one that failed.
        done(result.ok() ? std::move(result).value() : failed(std::move(result).error()));
      });
}

}  // namespace kelu::commands
