#pragma once

namespace kelu::app {

// The program: prints the version, or hands the launch to the running instance, and returns
// the exit status; otherwise becomes the running instance and ends the process itself when
// its last window has closed.
int run_app(int argc, char** argv);

}  // namespace kelu::app
