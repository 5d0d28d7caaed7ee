// Throughput of the encoding library on generated inputs of at least 50 MB, each figure set
// against glibc iconv doing the same conversion and against memcpy of the same bytes, all
// measured in this run (the best of several rounds each).
// Every conversion of the library returns new memory, whose first touch costs page faults; the
// baselines are measured both ways:
//   vs iconv:  iconv's time / ours, iconv writing into a new buffer as well (like for like, the
//              goals are read on it); above 1 means faster than iconv.
//   iconv warm: the same with iconv writing into a buffer touched beforehand.
//   x copy:    ours / the time of copying the input into a new string (the goals are read on it).
//   x memcpy:  ours / the time of memcpy into a buffer touched beforehand.
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/encoding.h"
#include "inputs.h"

namespace {

using kelu::encoding::Encoding;
using Clock = std::chrono::steady_clock;

constexpr std::size_t input_size = 50 * 1024 * 1024;
constexpr int runs = 7;

// Seconds that one run of work takes.
double time_of(const std::function<void()>& work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// glibc iconv over the whole input into a given buffer.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
      std::exit(1);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  std::size_t convert(std::string_view in, char* out, std::size_t size) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    char* dst = out;
    std::size_t in_left = in.size(), out_left = size;
    if (iconv(cd_, &src, &in_left, &dst, &out_left) == static_cast<std::size_t>(-1)) {
      std::fprintf(stderr, "iconv failed after %zu bytes\n", in.size() - in_left);
      std::exit(1);
    }
    return size - out_left;
  }

 private:
  iconv_t cd_;
};

std::string iconv_to(const char* to, std::string_view utf8) {
  Iconv cd(to, "UTF-8");
  std::vector<char> out(utf8.size() * 2 + 16, 1);
  return std::string(out.data(), cd.convert(utf8, out.data(), out.size()));
}

struct Row {
  const char* name;
  std::string_view input;
  double ours, iconv, iconv_warm, memcpy, copy;
  double goal_vs_iconv;  // 0 when the goal is about memcpy
  double goal_x_copy;    // 0 when the goal is about iconv
};

Row measure(const char* name, std::string_view input, const std::function<std::size_t()>& ours,
            const char* iconv_to_name, const char* iconv_from_name, double goal_vs_iconv,
            double goal_x_copy) {
  std::vector<char> buffer(input.size() * 3 + 16, 1);
  std::size_t sink = 0;
  Row row{name, input, 0, 0, 0, 0, 0, goal_vs_iconv, goal_x_copy};
  Iconv cd(iconv_to_name, iconv_from_name);
  // The four are measured in turn in each round, so that a busy machine slows them alike; the
  // best round of each counts.
  row.ours = row.iconv = row.iconv_warm = row.memcpy = row.copy = 1e30;
  for (int round = 0; round < runs; ++round) {
    row.ours = std::min(row.ours, time_of([&] { sink += ours(); }));
    row.iconv = std::min(row.iconv, time_of([&] {
                           std::unique_ptr<char[]> fresh(new char[buffer.size()]);
                           sink += cd.convert(input, fresh.get(), buffer.size());
                         }));
    row.iconv_warm = std::min(
        row.iconv_warm, time_of([&] { sink += cd.convert(input, buffer.data(), buffer.size()); }));
    row.memcpy = std::min(row.memcpy, time_of([&] {
                            std::memcpy(buffer.data(), input.data(), input.size());
                            sink += static_cast<unsigned char>(buffer[input.size() / 2]);
                          }));
    row.copy = std::min(row.copy, time_of([&] {
                          std::string copy(input);
                          sink += static_cast<unsigned char>(copy[input.size() / 2]);
                        }));
  }
  if (sink == 42) std::puts("");  // keeps the work from being optimised away
  return row;
}

}  // namespace

int main() {
  namespace enc = kelu::encoding;
  std::printf("generating inputs of at least %zu MB...\n", input_size >> 20);
  const std::string ascii = kelu::bench::ascii_heavy_text(input_size);
  const std::string french = kelu::bench::french_text(input_size);
  const std::string french_1252 = enc::encode(Encoding::windows_1252, french).bytes;
  const std::string latin_1252 = [&] {
    // windows-1252 input of the full size: the French text is shorter once encoded.
    std::string s = french_1252;
    while (s.size() < input_size) s += french_1252.substr(0, input_size - s.size());
    return s;
  }();
  // The East Asian texts shrink by about a third once encoded.
  const std::string sjis = iconv_to("SHIFT_JIS", kelu::bench::japanese_text(input_size * 8 / 5));
  const std::string gb = iconv_to("GB18030", kelu::bench::chinese_text(input_size * 8 / 5));

  auto decoder = [](Encoding e, std::string_view in) {
    return [e, in] { return enc::decode(e, in).text.size(); };
  };
  auto encoder = [](Encoding e, std::string_view in) {
    return [e, in] { return enc::encode(e, in).bytes.size(); };
  };
  std::vector<Row> rows;
  rows.push_back(measure("UTF-8 decode, ASCII-heavy", ascii, decoder(Encoding::utf8, ascii),
                         "UTF-8", "UTF-8", 0, 4));
  rows.push_back(measure("UTF-8 decode, French", french, decoder(Encoding::utf8, french), "UTF-8",
                         "UTF-8", 0, 4));
  rows.push_back(measure("windows-1252 decode", latin_1252,
                         decoder(Encoding::windows_1252, latin_1252), "UTF-8", "WINDOWS-1252", 2,
                         0));
  rows.push_back(measure("Shift_JIS decode", sjis, decoder(Encoding::shift_jis, sjis), "UTF-8",
                         "SHIFT_JIS", 1, 0));
  rows.push_back(
      measure("gb18030 decode", gb, decoder(Encoding::gb18030, gb), "UTF-8", "GB18030", 1, 0));
  rows.push_back(measure("windows-1252 encode", french, encoder(Encoding::windows_1252, french),
                         "WINDOWS-1252", "UTF-8", 2, 0));
  rows.push_back(
      measure("UTF-8 encode", french, encoder(Encoding::utf8, french), "UTF-8", "UTF-8", 1, 0));

  std::printf("\n%-28s %6s %7s %9s %11s %7s %9s  %s\n", "conversion", "MB", "MB/s", "vs iconv",
              "iconv warm", "x copy", "x memcpy", "goal");
  bool all_met = true;
  for (const Row& r : rows) {
    double mb = static_cast<double>(r.input.size()) / (1024 * 1024);
    double vs_iconv = r.iconv / r.ours;
    double vs_iconv_warm = r.iconv_warm / r.ours;
    double x_memcpy = r.ours / r.memcpy;
    double x_copy = r.ours / r.copy;
    bool met = r.goal_x_copy > 0 ? x_copy <= r.goal_x_copy : vs_iconv >= r.goal_vs_iconv;
    all_met &= met;
    char goal[64];
    if (r.goal_x_copy > 0) {
      std::snprintf(goal, sizeof goal, "x copy <= %.0f: %s", r.goal_x_copy, met ? "met" : "MISSED");
    } else {
      std::snprintf(goal, sizeof goal, "vs iconv >= %.0f: %s", r.goal_vs_iconv,
                    met ? "met" : "MISSED");
    }
    std::printf("%-28s %6.1f %7.0f %9.2f %11.2f %7.2f %9.2f  %s\n", r.name, mb, mb / r.ours,
                vs_iconv, vs_iconv_warm, x_copy, x_memcpy, goal);
  }
  std::printf("\n%s\n", all_met ? "every goal met" : "some goals missed");
  return 0;
}
