#pragma once

#include <string>

#include "kelucorrect/run.h"

namespace kelu::kelucorrect {

// Checks `text` with the checker the configuration names, read afresh: the run's remarks or
// its failure message, or the failure "KeluCorrect n'est pas activé pour KeluText" when no
// command-line checker is kept or the product switch is not on. Blocks for the whole run.
CheckerRun check_text(const std::string& text, bool international);

}  // namespace kelu::kelucorrect
