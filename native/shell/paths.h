#pragma once

#include <string>
#include <vector>

namespace kelu::shell {

// Joins path parts with "/" and normalises the result: empty parts skipped, "." removed, ".."
// takes away the part before it (never above the root), repeated "/" folded; "." when empty.
std::string join_paths(const std::vector<std::string>& parts);

}  // namespace kelu::shell
