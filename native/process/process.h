#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelu::process {

// Starts `program` with `args` (not counting argv[0], which is the program itself) as
// spawn_child does — never through a shell — with standard input from /dev/null and standard
// output and error inherited, and does not wait for it. A background thread reaps the child when it
// ends, so no zombie is left. Nothing on success, else the system's error text of the failed start.
std::optional<std::string> spawn_detached(const std::string& program,
                                          const std::vector<std::string>& args);

}  // namespace kelu::process
