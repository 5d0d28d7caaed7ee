#pragma once

#include <string>

#include "kelucorrect/records.h"

namespace kelu::kelucorrect {

// Where the checker keeps "kelucorrect.json": in its "Tarvine" folder of the roaming folder, whose
// home falls back to nothing (a relative path). Touches no file.
std::string checker_config_path();

// Reads the configuration afresh. Never fails: a missing, unreadable or invalid file gives the
// status of an absent checker. Only a regular file of reasonable size is read, so a FIFO or a
// device at that path cannot stall the caller.
CheckerStatus read_checker_status(const std::string& config_path);

}  // namespace kelu::kelucorrect
