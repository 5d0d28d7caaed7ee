#pragma once

// The multi-byte candidates: for each encoding, a walk over the data that stops at the first
// sequence the encoding's decoder would reject and otherwise counts the characters met, then
// scores them with each East Asian model.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "encoding/encoding.h"

namespace kelu::encoding::detector {

// Shift_JIS, EUC-JP, gb18030 (which decodes GBK too), Big5 and EUC-KR.
std::span<const Encoding> east_asian_encodings();

struct EastAsianGuess {
  Encoding encoding;
  const char* language;
  std::int64_t non_ascii_score;  // log-likelihood of the non-ASCII characters, times 64
};

class EastAsianProbe {
 public:
  explicit EastAsianProbe(Encoding encoding);

  // Walks a block of the data, stopping at the first illegal sequence. The block must begin
  // and end where no sequence can be cut: at the data's ends, or just after a byte below 0x30,
  // which no multi-byte sequence of these encodings holds. Blocks walked by several probes of
  // one encoding and merged give the counts of one walk over all the data.
  void run(std::string_view block);
  void merge(const EastAsianProbe& other);

  // Whether every sequence walked so far decodes.
  bool legal() const { return legal_; }

  // Nothing when the data is illegal in the encoding or holds no non-ASCII character.
  std::optional<EastAsianGuess> best() const;

 private:
  Encoding encoding_;
  bool legal_ = true;
  std::vector<std::uint64_t> two_byte_;  // [(lead - 0x80) * 256 + trail], from the first one
  std::vector<std::uint64_t> one_byte_;  // [byte - 0x80]
  std::uint64_t longer_ = 0;             // three- and four-byte characters
};

}  // namespace kelu::encoding::detector
