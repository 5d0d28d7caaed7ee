#pragma once

#include <string>
#include <string_view>

#include "base/expected.h"

namespace kelu::instance {

// A hand-over token: 32 bytes of the system's random source as 64 lower-case hex digits.
// The system's text when the random source cannot be read.
base::Expected<std::string> make_token();

// Compares a presented token with ours in time that does not depend on where they differ.
bool same_token(std::string_view presented, std::string_view ours);

}  // namespace kelu::instance
