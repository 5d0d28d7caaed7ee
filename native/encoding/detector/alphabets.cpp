#include "encoding/detector/alphabets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoding/detail/codec.h"
#include "encoding/detector/models.h"

namespace kelu::encoding::detector {
namespace {

// The single-byte encodings worth guessing, in the order that settles ties: equal scores mean
// the data decodes alike, and the encoding of French text comes first. Those of smaller use
// pay a toll that settles a short text torn between two real readings. (ISO-8859-8-I decodes
// as ISO-8859-8; macintosh text is too rare to be worth a wrong guess.)
struct Choice {
  Encoding encoding;
  bool little_used;
};
constexpr Choice single_byte_encodings[] = {
    {Encoding::windows_1252, false},  {Encoding::iso_8859_15, false},
    {Encoding::windows_1250, false},  {Encoding::iso_8859_2, false},
    {Encoding::iso_8859_16, true},    {Encoding::windows_1251, false},
    {Encoding::koi8_r, false},        {Encoding::koi8_u, false},
    {Encoding::ibm866, false},        {Encoding::iso_8859_5, false},
    {Encoding::x_mac_cyrillic, true}, {Encoding::windows_1253, false},
    {Encoding::iso_8859_7, false},    {Encoding::windows_1254, false},
    {Encoding::iso_8859_3, true},     {Encoding::windows_1255, false},
    {Encoding::iso_8859_8, false},    {Encoding::windows_1256, false},
    {Encoding::iso_8859_6, false},    {Encoding::windows_1257, false},
    {Encoding::iso_8859_13, false},   {Encoding::iso_8859_4, true},
    {Encoding::iso_8859_10, true},    {Encoding::iso_8859_14, true},
    {Encoding::windows_1258, false},  {Encoding::windows_874, false},
};

// A model in an encoding is a candidate when the encoding can write this share of the model's
// non-ASCII letters (counted by frequency).
constexpr double least_coverage = 0.5;

// Pairs of ASCII bytes read alike in every candidate encoding: they tell only the language, and
// a short text's spacing or markup can make a distant language explain them best. The pairs
// with a byte beyond ASCII, which tell the encoding, weigh this many times more.
constexpr int non_ascii_pair_weight = 8;

// The toll of a little-used encoding: two nats of a pair beyond ASCII.
constexpr std::int64_t little_used_toll = 2 * log_scale * non_ascii_pair_weight;

bool is_letter(char32_t cp) {
  if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
  auto range = std::upper_bound(letter_ranges.begin(), letter_ranges.end(), cp,
                                [](char32_t c, const LetterRange& r) { return c < r.first; });
  return range != letter_ranges.begin() && cp <= std::prev(range)->last;
}

// A character's class and case in a model.
ClassMember member_of(const AlphabetModel& model, char32_t cp) {
  if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0)) {
    return {cp, control_class, false, uncased, 0};
  }
  if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r') return {cp, space_class, false, uncased, 0};
  if (cp >= '0' && cp <= '9') return {cp, digit_class, false, uncased, 0};
  const ClassMember* end = model.members + model.member_count;
  const ClassMember* member = std::lower_bound(
      model.members, end, cp, [](const ClassMember& m, char32_t c) { return m.code_point < c; });
  if (member != end && member->code_point == cp) return *member;
  return is_letter(cp) ? ClassMember{cp, rare_letter_class, true, uncased, model.unseen_letter_share}
                       : ClassMember{cp, rare_class, false, uncased, model.unseen_share};
}

// A model read through an encoding: each byte's class.
struct Candidate {
  const AlphabetModel* model;
  Encoding encoding;
  std::int64_t toll;
  std::array<bool, 256> mapped;          // the byte decodes to a character
  std::array<std::uint8_t, 256> classes;  // the class of that character
  std::array<std::uint8_t, 256> cases;    // its case
  std::array<std::int16_t, 256> shares;   // its share of its class (rare classes only)
};

char32_t decoded(const index::Table& table, unsigned byte) {
  return byte < 0x80 ? byte : table.at(byte - 0x80);
}

double letter_coverage(const AlphabetModel& model, const index::Table& table) {
  std::vector<bool> writable(model.class_count, false);
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    if (char32_t cp = decoded(table, byte)) writable[member_of(model, cp).class_index] = true;
  }
  std::vector<bool> counted(model.class_count, false);
  double total = 0;
  double covered = 0;
  for (std::size_t i = 0; i < model.member_count; ++i) {
    const ClassMember& member = model.members[i];
    if (!member.letter || member.code_point < 0x80 || member.class_index == rare_letter_class ||
        counted[member.class_index]) {
      continue;
    }
    counted[member.class_index] = true;
    double weight = std::exp(model.non_ascii[member.class_index] / double{log_scale});
    total += weight;
    if (writable[member.class_index]) covered += weight;
  }
  return total == 0 ? 1 : covered / total;
}

std::vector<Candidate> make_candidates() {
  std::vector<Candidate> out;
  for (const Choice& choice : single_byte_encodings) {
    const index::Table& table = *detail::single_byte_index(choice.encoding);
    for (const AlphabetModel& model : alphabet_models) {
      if (letter_coverage(model, table) < least_coverage) continue;
      Candidate c{&model, choice.encoding, choice.little_used ? little_used_toll : 0, {}, {}, {}, {}};
      for (unsigned byte = 0; byte < 0x100; ++byte) {
        char32_t cp = decoded(table, byte);
        ClassMember member = member_of(model, cp);
        c.mapped[byte] = byte == 0 || cp != 0;
        c.classes[byte] = member.class_index;
        c.cases[byte] = member.letter_case;
        c.shares[byte] = member.share;
      }
      out.push_back(c);
    }
  }
  return out;
}

const std::vector<Candidate>& candidates() {
  static const std::vector<Candidate> all = make_candidates();
  return all;
}

}  // namespace

std::optional<AlphabetGuess> best_alphabet(const BytePairs& pairs) {
  const std::vector<BytePairs::Entry> entries = pairs.entries();
  const std::array<std::uint64_t, 256> bytes = pairs.bytes();
  std::optional<AlphabetGuess> best;
  for (const Candidate& c : candidates()) {
    bool decodable = true;
    for (unsigned byte = 0x80; byte < 0x100 && decodable; ++byte) {
      decodable = bytes[byte] == 0 || c.mapped[byte];
    }
    if (!decodable) continue;
    const std::size_t k = c.model->class_count;
    std::int64_t score = -c.toll;
    for (const BytePairs::Entry& e : entries) {
      unsigned first = e.pair >> 8;
      unsigned second = e.pair & 0xFF;
      int case_weight =
          c.cases[second] == uncased ? 0 : c.model->cases[c.cases[first] * 2 + c.cases[second]];
      int weight = first < 0x80 && second < 0x80 ? 1 : non_ascii_pair_weight;
      score += weight * static_cast<std::int64_t>(e.count) *
               (c.model->pairs[c.classes[first] * k + c.classes[second]] + c.shares[second] +
                case_weight);
    }
    if (getenv("KDBG")) fprintf(stderr, "%s %s %lld\n", c.model->language, std::string(canonical_name(c.encoding)).c_str(), (long long)score);
    if (best && score <= best->pair_score) continue;
    std::int64_t non_ascii = 0;
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
      non_ascii += static_cast<std::int64_t>(bytes[byte]) *
                   (c.model->non_ascii[c.classes[byte]] + c.shares[byte]);
    }
    best = AlphabetGuess{c.encoding, c.model->language, score, non_ascii};
  }
  return best;
}

}  // namespace kelu::encoding::detector
