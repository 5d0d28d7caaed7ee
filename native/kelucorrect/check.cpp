#include "kelucorrect/check.h"

#include "kelucorrect/status.h"

namespace kelu::kelucorrect {

CheckerRun check_text(const std::string& text, bool international) {
  CheckerStatus status = read_checker_status(checker_config_path());
  if (!status.enabled || !status.cli_path)
    return base::failure(std::string("KeluCorrect n'est pas activé pour KeluText"));
  return run_checker(*status.cli_path, text, international);
}

}  // namespace kelu::kelucorrect
