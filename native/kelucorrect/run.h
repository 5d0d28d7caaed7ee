#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/expected.h"
#include "kelucorrect/records.h"

namespace kelu::kelucorrect {

// A text of more Unicode scalar values than this is not checked.
inline constexpr std::size_t kMaxCheckedChars = 200'000;

// The bounds of one run. The defaults are the editor's; tests shorten the times.
struct RunLimits {
  // The checker is ended when, at a check, it has run for more than this.
  std::chrono::milliseconds time_limit{20'000};
  // Longest wait between two checks of whether the checker has ended.
  std::chrono::milliseconds poll_interval{20};
  // More standard output than this is an unreadable answer.
  std::size_t max_answer_bytes = std::size_t{64} << 20;
  // How much of the beginning of standard error is kept for the excerpt.
  std::size_t max_error_bytes = std::size_t{64} << 10;
  // Once the checker has ended, how long its streams may stay open (held by a process it left
  // behind) before the run stops reading them.
  std::chrono::milliseconds stream_grace{1'000};
};

// The remarks of a run, or the French message of its failure.
using CheckerRun = base::Expected<std::vector<CheckerRemark>>;

// What the checker wrote to standard error: its bounded beginning, and whether all of it,
// beyond that beginning too, was valid UTF-8.
struct ErrorOutput {
  std::string head;
  bool valid_utf8 = true;
};

// Checks `text` with the command-line tool at `cli_path`: "verifier - --json --sans-style"
// (then "--international" when asked), the text as UTF-8 on standard input, the answer read
// from standard output. Blocks until the tool has ended or been ended at the time limit; the
// tool and everything it started in its process group never outlive a timed-out run, nor the
// program (end_checker_runs).
CheckerRun run_checker(const std::string& cli_path, const std::string& text, bool international,
                       const RunLimits& limits = {});

// "MESSAGE : EXCERPT", the excerpt being the first 300 characters of the trimmed error output;
// the message alone when that output is white space only or not valid UTF-8.
std::string append_stderr_excerpt(std::string message, const ErrorOutput& error_output);

}  // namespace kelu::kelucorrect
