#pragma once

// The detector's language models, trained at build time (gen_models.mjs) on natural text.
// Log-probabilities are natural logarithms times 64, rounded.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelu::encoding::detector {

inline constexpr int log_scale = 64;

// Classes every alphabet has; the language's own characters come after them.
inline constexpr std::uint8_t rare_class = 0;     // any character outside the alphabet
inline constexpr std::uint8_t control_class = 1;  // C0 (but tab, LF, CR), DEL and C1 controls
inline constexpr std::uint8_t space_class = 2;    // space, tab, LF, CR
inline constexpr std::uint8_t digit_class = 3;    // 0-9

struct ClassMember {
  char32_t code_point;
  std::uint8_t class_index;
  bool letter;
};

// A language written in a single-byte encoding: which class each character falls in, and how
// likely each class is after each other class.
struct AlphabetModel {
  const char* language;
  std::size_t class_count;
  const ClassMember* members;  // sorted by code point
  std::size_t member_count;
  const std::int16_t* pairs;      // [previous class * class_count + class]: log P(class | previous)
  const std::int16_t* non_ascii;  // [class]: log P(class | the character is not ASCII)
  std::int16_t rare_share;        // log P(this character | the rare class)
};

struct CharWeight {
  char32_t code_point;
  std::int16_t weight;  // log P(character | the character is not ASCII)
};

// A language written in a multi-byte encoding: how likely each non-ASCII character is.
struct CharFrequencyModel {
  const char* language;
  const CharWeight* chars;  // sorted by code point
  std::size_t char_count;
  std::int16_t unseen;  // the weight of any character not listed
};

extern const std::span<const AlphabetModel> alphabet_models;
extern const std::span<const CharFrequencyModel> east_asian_models;

}  // namespace kelu::encoding::detector
