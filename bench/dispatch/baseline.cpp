// The native baselines of bridge.mjs: the text layer alone, timed over several rounds; prints the
// median time in milliseconds.
//   dispatch_baseline read FILE [ROUNDS]           read_text_file(FILE, detect, forced)
//   dispatch_baseline write FILE TARGET [ROUNDS]   write_text_file(TARGET, text of FILE, UTF-8, LF)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "textio/read.h"
#include "textio/write.h"

namespace {

using kelu::textio::AppError;

template <class Result>
bool failed(const Result& result) {
  if (result.ok()) return false;
  std::fprintf(stderr, "%s\n", result.error().message.c_str());
  return true;
}

int median_of(int rounds, const std::function<bool()>& round) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (!round()) return 1;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%.3f\n", times[times.size() / 2]);
  return 0;
}

int rounds_from(int argc, char** argv, int at) {
  return argc > at ? std::max(1, std::atoi(argv[at])) : 5;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "read") == 0) {
    return median_of(rounds_from(argc, argv, 3), [&] {
      return !failed(kelu::textio::read_text_file(argv[2], std::nullopt, true));
    });
  }
  if (argc >= 4 && std::strcmp(argv[1], "write") == 0) {
    auto read = kelu::textio::read_text_file(argv[2], std::nullopt, true);
    if (failed(read)) return 1;
    const std::string text(read.value().text.view());
    return median_of(rounds_from(argc, argv, 4), [&] {
      return !failed(
          kelu::textio::write_text_file(argv[3], text, "UTF-8", false, kelu::textio::Eol::lf));
    });
  }
  std::fputs("usage: dispatch_baseline read FILE [ROUNDS] | write FILE TARGET [ROUNDS]\n", stderr);
  return 2;
}
