// Reads one file with read_text_file several times and prints the median time in milliseconds:
// the baseline against which bridge.mjs measures read_text from the page.
// Usage: dispatch_read_baseline FILE [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "textio/read.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: dispatch_read_baseline FILE [ROUNDS]\n", stderr);
    return 2;
  }
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    auto result = kelu::textio::read_text_file(argv[1], std::nullopt, true);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (std::holds_alternative<kelu::textio::AppError>(result)) {
      std::fprintf(stderr, "%s\n", std::get<kelu::textio::AppError>(result).message.c_str());
      return 1;
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("%.3f\n", times[times.size() / 2]);
  return 0;
}
