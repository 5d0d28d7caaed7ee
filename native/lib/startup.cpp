#include <cstdio>
#include <string_view>

#include "lib/app.h"

namespace kelu::app {

int run_app(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-V" || arg == "--version") {
      std::fputs("KeluText 0.2.0-beta.2\n", stdout);
      return 0;
    }
  }
  std::fputs("KeluText : les fenêtres ne sont pas encore disponibles\n", stderr);
  return 1;
}

}  // namespace kelu::app
