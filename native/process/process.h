#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace kelu::process {

// Starts `program` with `args` (not counting argv[0], which is the program itself) as
// spawn_child does — never through a shell — with standard input from /dev/null and standard
// output and error inherited, and does not wait for it. A background thread reaps the child when it
// ends, so no zombie is left. On failure the system's error text of the failed start.
base::Status spawn_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace kelu::process
