#pragma once

namespace kelu::app {

// Starts the program: answers --version, hands a later launch to the running instance, or
// becomes the running instance. Returns the process exit status.
int run_app(int argc, char** argv);

}  // namespace kelu::app
