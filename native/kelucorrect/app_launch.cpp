#include "kelucorrect/app_launch.h"

#include "kelucorrect/status.h"
#include "process/process.h"

namespace kelu::kelucorrect {

base::Status launch_checker_app(const std::string& app_path) {
  return process::spawn_detached(app_path, {});
}

base::Status open_checker_app() {
  CheckerStatus status = read_checker_status(checker_config_path());
  if (!status.app_path) return {"KeluCorrect n'est pas installé"};
  return launch_checker_app(*status.app_path);
}

}  // namespace kelu::kelucorrect
