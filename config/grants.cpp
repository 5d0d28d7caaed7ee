#include "config/grants.h"

namespace kelu::config {

namespace {

// "*" matches any run of characters; every other character matches itself.
bool matches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (matches(pattern.substr(1), text.substr(skip))) return true;
    }
    return false;
  }
  return !text.empty() && pattern.front() == text.front() &&
         matches(pattern.substr(1), text.substr(1));
}

}  // namespace

bool granted(std::string_view operation, std::string_view window) {
  for (const Grant& grant : grants()) {
    if (grant.operation == operation && matches(grant.window, window)) return true;
  }
  return false;
}

}  // namespace kelu::config
