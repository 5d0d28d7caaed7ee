#include "app/notice.h"

#include <cstdio>
#include <string>

namespace kelu::app {

void report_problem(std::string_view text) {
  // One write per line, so lines from two threads never interleave.
  std::string line = "KeluText : ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace kelu::app
