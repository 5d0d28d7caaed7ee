#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "instance/loopback.h"

namespace kelu::instance::testing {

// Connects to 127.0.0.1:port (asserting success) and sends bytes as they are.
Socket connect_and_send(std::uint16_t port, std::string_view bytes);

// Everything the peer sends until it closes, or until 10 s pass (then "<still open>" is
// appended, which no expectation accepts).
std::string read_until_closed(const Socket& socket);

}  // namespace kelu::instance::testing
