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

  // Walks all the data (as the final chunk), stopping at the first illegal sequence.
  void run(std::string_view data);

  // Nothing when the data is illegal in the encoding or holds no non-ASCII character.
  std::optional<EastAsianGuess> best() const;

 private:
  Encoding encoding_;
  bool legal_ = true;
  std::vector<std::uint32_t> two_byte_;          // [(lead - 0x80) * 256 + trail]
  std::vector<std::uint64_t> one_byte_;          // [byte - 0x80]
  std::uint64_t longer_ = 0;                     // three- and four-byte characters
};

}  // namespace kelu::encoding::detector
