#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelu::instance {

// A hand-over token: 32 bytes of the system's random source as 64 lower-case hex digits.
// Nothing when the random source cannot be read, with the system's text in *error.
std::optional<std::string> make_token(std::string* error);

// Compares a presented token with ours in time that does not depend on where they differ.
bool same_token(std::string_view presented, std::string_view ours);

}  // namespace kelu::instance
