#pragma once

#include <string>

#include "shell/shell.h"

namespace kelu::shell::gtk {

struct PageWindow;

// Carries out one granted shell operation for the page of caller and answers it.
void run_operation(PageWindow& caller, const std::string& operation, const Json& args,
                   const Responder& responder);

}  // namespace kelu::shell::gtk
