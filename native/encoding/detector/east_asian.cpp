#include "encoding/detector/east_asian.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "base/ascii.h"
#include "base/utf8.h"
#include "encoding/detector/models.h"

namespace kelu::encoding::detector {
namespace {

constexpr Encoding encodings[] = {Encoding::shift_jis, Encoding::euc_jp, Encoding::gb18030,
                                  Encoding::big5, Encoding::euc_kr};

// Marks a lead and second byte that only start a longer sequence: EUC-JP's 0x8F and a JIS X
// 0212 row, gb18030's four-byte form.
constexpr char32_t longer = 0xFFFFFFFF;

// What the encoding's own decoder makes of every sequence that starts with a non-ASCII byte,
// asked once per byte and per pair of bytes: the walk then agrees with the decoder by
// construction.
struct Sequences {
  std::array<char32_t, 128> one_byte{};  // the character of a byte that stands alone, or 0
  std::vector<char32_t> two_byte;        // [(lead - 0x80) * 256 + second]: character, 0, longer
  // The same, told apart in a byte each for the walk, which then stays in the first-level cache.
  std::array<std::uint8_t, 128> one_byte_kind{};
  std::vector<std::uint8_t> two_byte_kind;
};

enum Kind : std::uint8_t { illegal, character, starts_longer_sequence };

// The first character of a decoding without errors, or 0.
char32_t only_character(Encoding encoding, std::string_view bytes) {
  Decoded d = decode(encoding, bytes);
  if (d.had_errors || d.text.empty()) return 0;
  std::size_t pos = 0;
  return base::next_code_point(d.text, pos);
}

bool starts_longer(Encoding encoding, unsigned lead, unsigned second) {
  if (encoding == Encoding::euc_jp) return lead == 0x8F && second >= 0xA1 && second <= 0xFE;
  if (encoding == Encoding::gb18030)
    return lead >= 0x81 && lead <= 0xFE && second >= 0x30 && second <= 0x39;
  return false;
}

Sequences make_sequences(Encoding encoding) {
  Sequences s;
  s.two_byte.assign(128 * 256, 0);
  for (unsigned lead = 0x80; lead < 0x100; ++lead) {
    const char one[] = {static_cast<char>(lead)};
    s.one_byte[lead - 0x80] = only_character(encoding, {one, 1});
    if (s.one_byte[lead - 0x80] != 0) continue;
    for (unsigned second = 0; second < 0x100; ++second) {
      const char two[] = {static_cast<char>(lead), static_cast<char>(second)};
      s.two_byte[(lead - 0x80) * 256 + second] =
          starts_longer(encoding, lead, second) ? longer : only_character(encoding, {two, 2});
    }
  }
  for (std::size_t i = 0; i < s.one_byte.size(); ++i) {
    s.one_byte_kind[i] = s.one_byte[i] != 0 ? character : illegal;
  }
  s.two_byte_kind.resize(s.two_byte.size());
  for (std::size_t i = 0; i < s.two_byte.size(); ++i) {
    s.two_byte_kind[i] = s.two_byte[i] == longer ? starts_longer_sequence
                         : s.two_byte[i] != 0    ? character
                                                 : illegal;
  }
  return s;
}

const Sequences& sequences(Encoding encoding) {
  static const std::array<std::unique_ptr<const Sequences>, std::size(encodings)> all = [] {
    std::array<std::unique_ptr<const Sequences>, std::size(encodings)> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = std::make_unique<const Sequences>(make_sequences(encodings[i]));
    }
    return out;
  }();
  return *all[static_cast<std::size_t>(
      std::find(std::begin(encodings), std::end(encodings), encoding) - std::begin(encodings))];
}

std::int16_t weight(const CharFrequencyModel& model, char32_t cp) {
  const CharWeight* end = model.chars + model.char_count;
  const CharWeight* found = std::lower_bound(
      model.chars, end, cp, [](const CharWeight& w, char32_t c) { return w.code_point < c; });
  return found != end && found->code_point == cp ? found->weight : model.unseen;
}

}  // namespace

std::span<const Encoding> east_asian_encodings() {
  return encodings;
}

EastAsianProbe::EastAsianProbe(Encoding encoding) : encoding_(encoding), one_byte_(128, 0) {}

void EastAsianProbe::run(std::string_view block) {
  const Sequences& s = sequences(encoding_);
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t n = block.size();
  const std::uint8_t* two_byte_kind = s.two_byte_kind.data();
  std::uint64_t* two_byte = two_byte_.empty() ? nullptr : two_byte_.data();
  for (std::size_t i = 0; i < n && legal_;) {
    unsigned lead = p[i];
    if (lead < 0x80) {
      i += base::ascii_run(p + i, n - i);
      continue;
    }
    if (s.one_byte_kind[lead - 0x80] == character) {
      ++one_byte_[lead - 0x80];
      ++i;
      continue;
    }
    if (i + 1 == n) {
      legal_ = false;
      return;
    }
    std::size_t pair = (lead - 0x80) * 256 + p[i + 1];
    std::uint8_t kind = two_byte_kind[pair];
    if (kind == character) {
      // The table is made for the first character: most data dies before one.
      if (two_byte == nullptr) {
        two_byte_.assign(128 * 256, 0);
        two_byte = two_byte_.data();
      }
      ++two_byte[pair];
      i += 2;
      continue;
    }
    // Rare enough to ask the decoder itself.
    std::size_t length = encoding_ == Encoding::euc_jp ? 3 : 4;
    if (kind == illegal || n - i < length ||
        decode(encoding_, block.substr(i, length)).had_errors) {
      legal_ = false;
      return;
    }
    ++longer_;
    i += length;
  }
}

void EastAsianProbe::merge(const EastAsianProbe& other) {
  legal_ = legal_ && other.legal_;
  if (!legal_) return;
  if (two_byte_.empty()) two_byte_.resize(other.two_byte_.size());
  for (std::size_t i = 0; i < other.two_byte_.size(); ++i) two_byte_[i] += other.two_byte_[i];
  for (std::size_t i = 0; i < one_byte_.size(); ++i) one_byte_[i] += other.one_byte_[i];
  longer_ += other.longer_;
}

std::optional<EastAsianGuess> EastAsianProbe::best() const {
  if (!legal_) return std::nullopt;
  const Sequences& s = sequences(encoding_);
  // The characters met, with their counts; then each model weighs them.
  std::vector<std::pair<char32_t, std::uint64_t>> met;
  for (std::size_t i = 0; i < one_byte_.size(); ++i) {
    if (one_byte_[i] != 0) met.emplace_back(s.one_byte[i], one_byte_[i]);
  }
  for (std::size_t i = 0; i < two_byte_.size(); ++i) {
    if (two_byte_[i] != 0) met.emplace_back(s.two_byte[i], two_byte_[i]);
  }
  if (met.empty() && longer_ == 0) return std::nullopt;
  std::optional<EastAsianGuess> best;
  for (const CharFrequencyModel& model : east_asian_models) {
    std::int64_t score = static_cast<std::int64_t>(longer_) * model.unseen;
    for (const auto& [cp, count] : met)
      score += static_cast<std::int64_t>(count) * weight(model, cp);
    if (!best || score > best->non_ascii_score) {
      best = EastAsianGuess{encoding_, model.language, score};
    }
  }
  return best;
}

}  // namespace kelu::encoding::detector
