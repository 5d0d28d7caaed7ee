// Reading a large checker answer without building a document: json::read_events against
// nlohmann's SAX interface (json::Json::sax_parse) with the same handler work, on the same text
// in the same run. Each figure is the median of the rounds; the ratio is ours over SAX.
//   build/bench/json/json_events_bench
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "json/events.h"
#include "json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 21;
constexpr std::size_t kFindings = 100'000;

// An answer of the checker's shape: findings with offsets, words, a French message with escapes
// and accents, and a few suggestions.
std::string make_answer() {
  std::string text = "[";
  for (std::size_t i = 0; i < kFindings; ++i) {
    if (i > 0) text += ',';
    text += "{\"start_char\":" + std::to_string(i * 12) +
            ",\"end_char\":" + std::to_string(i * 12 + 7) +
            ",\"category\":\"Spelling\",\"severity\":\"error\",\"message\":\"Mot « inconnu » "
            "n\\u00b0" +
            std::to_string(i) +
            "\\nà revoir\",\"suggestions\":[\"faute\",\"fête\",\"fêté\"],\"rule_id\":\"FR_" +
            std::to_string(i % 97) + "\"}";
  }
  text += "]";
  return text;
}

// What a reader of the answer does with each part: it looks at every key and keeps the strings
// and numbers (summed here so that nothing is optimised away).
struct Tally {
  std::uint64_t sum = 0;
  std::size_t depth = 0;
  std::size_t deepest = 0;
  void open() { deepest = std::max(deepest, ++depth); }
};

class OurHandler final : public kelu::json::EventHandler {
 public:
  Tally tally;
  void begin_object() override { tally.open(); }
  void end_object() override { --tally.depth; }
  void begin_array() override { tally.open(); }
  void end_array() override { --tally.depth; }
  void key(std::string_view k) override { tally.sum += k.size(); }
  void string_value(std::string_view s) override { tally.sum += s.size(); }
  void unsigned_value(std::uint64_t n) override { tally.sum += n; }
  void integer_value(std::int64_t n) override { tally.sum += static_cast<std::uint64_t>(n); }
  void float_value(double) override { ++tally.sum; }
  void boolean_value(bool) override { ++tally.sum; }
  void null_value() override { ++tally.sum; }
};

struct SaxHandler : nlohmann::json_sax<kelu::json::Json> {
  Tally tally;
  bool null() override { return ++tally.sum, true; }
  bool boolean(bool) override { return ++tally.sum, true; }
  bool number_integer(number_integer_t n) override {
    return tally.sum += static_cast<std::uint64_t>(n), true;
  }
  bool number_unsigned(number_unsigned_t n) override { return tally.sum += n, true; }
  bool number_float(number_float_t, const string_t&) override { return ++tally.sum, true; }
  bool string(string_t& s) override { return tally.sum += s.size(), true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return tally.open(), true; }
  bool key(string_t& k) override { return tally.sum += k.size(), true; }
  bool end_object() override { return --tally.depth, true; }
  bool start_array(std::size_t) override { return tally.open(), true; }
  bool end_array() override { return --tally.depth, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

template <class Run>
double median_ms(Run run) {
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const std::string answer = make_answer();
  std::uint64_t ours_sum = 0, sax_sum = 0;
  double ours = median_ms([&] {
    OurHandler handler;
    if (!kelu::json::read_events(answer, 127, handler)) std::abort();
    ours_sum = handler.tally.sum;
  });
  double sax = median_ms([&] {
    SaxHandler handler;
    if (!kelu::json::Json::sax_parse(answer, &handler)) std::abort();
    sax_sum = handler.tally.sum;
  });
  if (ours_sum != sax_sum) {
    std::fprintf(stderr, "the two readers saw different texts (%llu, %llu)\n",
                 static_cast<unsigned long long>(ours_sum),
                 static_cast<unsigned long long>(sax_sum));
    return 1;
  }
  std::printf("answer of %zu findings, %.1f MB\n", kFindings, answer.size() / 1e6);
  std::printf("json::read_events   %8.2f ms\n", ours);
  std::printf("nlohmann sax_parse  %8.2f ms\n", sax);
  std::printf("ratio ours / SAX    %8.2f\n", ours / sax);
}
