#pragma once

// The single-byte candidates: every alphabet model in every single-byte encoding that can
// write its letters, scored from the data's byte-pair table alone.

#include <cstdint>
#include <optional>

#include "encoding/detector/byte_pairs.h"
#include "encoding/encoding.h"

namespace kelu::encoding::detector {

struct AlphabetGuess {
  Encoding encoding;
  const char* language;
  std::int64_t pair_score;       // log-likelihood of the data's byte pairs, times 64
  std::int64_t non_ascii_score;  // log-likelihood of its non-ASCII characters alone, times 64
};

// The best candidate, named by the first listed encoding that decodes the data alike
// (windows-1252 leads). Nothing when no candidate can decode every byte of the data
// (windows-1252 always can).
std::optional<AlphabetGuess> best_alphabet(const BytePairs& pairs);

}  // namespace kelu::encoding::detector
