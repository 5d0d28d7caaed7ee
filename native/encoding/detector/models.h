#pragma once

// The detector's language models, trained by gen_models.mjs on the kept text (text/) and kept
// in models.cpp.
// Log-probabilities are natural logarithms times 64, rounded.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelu::encoding::detector {

inline constexpr int log_scale = 64;

// Classes every alphabet has; the language's own characters come after them.
inline constexpr std::uint8_t rare_class = 0;         // any other character outside the alphabet
inline constexpr std::uint8_t control_class = 1;      // C0 (but tab, LF, CR), DEL and C1 controls
inline constexpr std::uint8_t space_class = 2;        // space, tab, LF, CR
inline constexpr std::uint8_t digit_class = 3;        // 0-9
inline constexpr std::uint8_t rare_letter_class = 4;  // a letter outside the alphabet

// A letter's case; characters outside the alphabet count as uncased.
inline constexpr std::uint8_t lower_case = 0;
inline constexpr std::uint8_t upper_case = 1;
inline constexpr std::uint8_t uncased = 2;

struct ClassMember {
  char32_t code_point;
  std::uint8_t class_index;
  bool letter;
  std::uint8_t letter_case;
  std::int16_t share;  // log P(this character | its class): 0 but in the rare classes
};

// A language written in a single-byte encoding: which class each character falls in, and how
// likely each class is after each other class.
struct AlphabetModel {
  const char* language;
  std::size_t class_count;
  const ClassMember* members;  // sorted by code point; the rare characters seen too
  std::size_t member_count;
  const std::int16_t* pairs;  // [previous class * class_count + class]: log P(class | previous)
  // [(beyond ASCII * 3 + previous case) * 2 + case]: log P(a letter's case | the case before),
  // apart for the letters of ASCII and those beyond
  const std::int16_t* cases;
  const std::int16_t* non_ascii;     // [class]: log P(class | the character is not ASCII)
  std::int16_t unseen_share;         // log P(a character never seen | the rare class)
  std::int16_t unseen_letter_share;  // log P(a letter never seen | the rare letter class)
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

// The letters beyond ASCII (Unicode's general category L but the modifier letters), first and
// last code point of each run, sorted.
struct LetterRange {
  char32_t first;
  char32_t last;
};
extern const std::span<const LetterRange> letter_ranges;
extern const std::span<const CharFrequencyModel> east_asian_models;

}  // namespace kelu::encoding::detector
