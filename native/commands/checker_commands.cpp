#include "commands/checker_commands.h"

#include <utility>

#include "commands/checker_json.h"
#include "kelucorrect/app_launch.h"
#include "kelucorrect/check.h"
#include "kelucorrect/status.h"

namespace kelu::commands {

Reply kelucorrect_status() {
  kelucorrect::CheckerStatus status =
      kelucorrect::read_checker_status(kelucorrect::checker_config_path());
  return {true, write_checker_status(status), {}};
}

Reply kelucorrect_check(const std::string& text, bool international) {
  kelucorrect::CheckerRun run = kelucorrect::check_text(text, international);
  if (!run.ok()) return rejection(std::move(run).error());
  return {true, write_checker_remarks(run.value()), {}};
}

Reply kelucorrect_open() {
  return null_or_rejection(kelucorrect::open_checker_app());
}

}  // namespace kelu::commands
