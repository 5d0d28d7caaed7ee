#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "encoding/detector/alphabets.h"
#include "encoding/detector/byte_pairs.h"
#include "encoding/detector/east_asian.h"
#include "encoding/detector/models.h"
#include "encoding/encoding.h"

// The legacy-encoding guess: one pass over the data counts its byte pairs (which score every
// single-byte candidate at once) and walks it in each multi-byte encoding until the first
// sequence that encoding cannot decode. Big data is cut into blocks that a team of threads
// counts and walks; the counts add up, so the answer does not depend on the cut.
namespace kelu::encoding {
namespace {

// How much likelier than the best single-byte reading a multi-byte one must make the data's
// non-ASCII characters, as a log-likelihood times 64 (16 nats): a text with one or two
// non-ASCII bytes can happen to decode to an East Asian character or two, and the program's
// users write single-byte languages first. A real East Asian text gains several nats a
// character.
constexpr std::int64_t east_asian_prior = 16 * detector::log_scale;

// Below this size threads cost more than they save.
constexpr std::size_t parallel_size = std::size_t{1} << 20;
constexpr unsigned max_threads = 16;
// Blocks per thread: a thread slowed by the rest of the machine leaves its last blocks to the
// others.
constexpr unsigned blocks_per_thread = 4;

struct Scan {
  detector::BytePairs pairs;
  std::vector<detector::EastAsianProbe> probes;

  Scan() {
    for (Encoding encoding : detector::east_asian_encodings()) probes.emplace_back(encoding);
  }
  void merge(const Scan& other) {
    pairs.merge(other.pairs);
    for (std::size_t i = 0; i < probes.size(); ++i) probes[i].merge(other.probes[i]);
  }
};

using Task = std::function<void(Scan&)>;

// Runs the tasks on a team of threads (the calling thread one of them) that take them in turn,
// each adding to a scan of its own; on the calling thread alone when no other thread can be
// had. Gives the scans, one per thread.
std::vector<Scan> run_all(const std::vector<Task>& tasks, unsigned threads) {
  std::vector<Scan> scans(threads);
  std::atomic<std::size_t> next{0};
  auto work = [&](Scan& scan) {
    for (std::size_t i = next++; i < tasks.size(); i = next++) tasks[i](scan);
  };
  std::vector<std::thread> team;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      team.emplace_back(work, std::ref(scans[t]));
    } catch (const std::system_error&) {
      break;
    }
  }
  work(scans[0]);
  for (auto& thread : team) thread.join();
  return scans;
}

// Cuts the data into about as many blocks, each ending just after a byte below 0x30 (a line
// break, a space, a digit, most punctuation) where one can be found: no multi-byte sequence is
// cut there, so each block is walked on its own.
std::vector<std::string_view> blocks_of(std::string_view bytes, std::size_t count) {
  std::vector<std::string_view> out;
  const std::size_t size = (bytes.size() + count - 1) / count;
  while (!bytes.empty()) {
    std::size_t end = std::min(bytes.size(), size);
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end - 1]) >= 0x30) ++end;
    out.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end);
  }
  return out;
}

Scan scan(std::string_view bytes) {
  const unsigned threads = bytes.size() >= parallel_size
                               ? std::clamp(std::thread::hardware_concurrency(), 1u, max_threads)
                               : 1;
  const std::vector<std::string_view> blocks = blocks_of(bytes, threads * blocks_per_thread);
  // Each block's pair count and each of its walks is a task: the walks that last (those of the
  // encodings the data is legal in) spread over the team.
  std::vector<Task> tasks;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    tasks.emplace_back([&blocks, b](Scan& s) {
      if (b == 0) {
        s.pairs.add(blocks[b]);
      } else {
        // The blocks are views into one buffer: the byte before a block is the last of the
        // block before.
        s.pairs.add_after(static_cast<unsigned char>(blocks[b - 1].back()), blocks[b]);
      }
    });
    for (std::size_t p = 0; p < detector::east_asian_encodings().size(); ++p) {
      tasks.emplace_back([&blocks, b, p](Scan& s) { s.probes[p].run(blocks[b]); });
    }
  }
  std::vector<Scan> scans = run_all(tasks, threads);
  Scan& out = scans[0];
  for (std::size_t t = 1; t < scans.size(); ++t) out.merge(scans[t]);
  return std::move(out);
}

}  // namespace

Encoding guess_legacy(std::string_view bytes) {
  // UTF-8 (seven-bit data included) and UTF-16 with its byte-order mark are no legacy
  // encodings: the caller has ruled them out, and windows-1252 is the answer when it has not.
  if (base::is_valid_utf8(bytes)) {
    return is_iso_2022_jp_text(bytes) ? Encoding::iso_2022_jp : Encoding::windows_1252;
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return Encoding::windows_1252;
  Scan s = scan(bytes);
  std::optional<detector::EastAsianGuess> east;
  for (const auto& probe : s.probes) {
    auto guess = probe.best();
    if (guess && (!east || guess->non_ascii_score > east->non_ascii_score)) east = guess;
  }
  std::optional<detector::AlphabetGuess> alphabet = detector::best_alphabet(s.pairs);
  if (east && (!alphabet || east->non_ascii_score > alphabet->non_ascii_score + east_asian_prior)) {
    return east->encoding;
  }
  return alphabet ? alphabet->encoding : Encoding::windows_1252;
}

bool is_iso_2022_jp_text(std::string_view bytes) {
  // Most data holds no escape at all: one quick search settles it.
  if (bytes.find('\x1B') == std::string_view::npos) return false;
  // An escape back to ASCII alone shifts nothing: no text of its own, no ISO-2022-JP.
  const bool shifts = bytes.find("\x1B$@") != std::string_view::npos ||
                      bytes.find("\x1B$B") != std::string_view::npos ||
                      bytes.find("\x1B(J") != std::string_view::npos;
  return shifts &&
         std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
         !decode(Encoding::iso_2022_jp, bytes).had_errors;
}

}  // namespace kelu::encoding
