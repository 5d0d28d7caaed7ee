#pragma once

#include <string>

namespace kelu::base {

// The system's message for an errno value with its number: "No such file or directory (os error
// 2)".
std::string os_error_text(int error_number);

}  // namespace kelu::base
