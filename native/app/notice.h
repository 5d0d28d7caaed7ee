#pragma once

#include <string_view>

namespace kelu::app {

// Writes one line "KeluText : <text>" to standard error: how the program reports a problem
// that does not stop it. Nothing happens when there is no standard error.
void report_problem(std::string_view text);

}  // namespace kelu::app
