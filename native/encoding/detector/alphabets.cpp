#include "encoding/detector/alphabets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "encoding/detail/codec.h"
#include "encoding/detector/models.h"

namespace kelu::encoding::detector {
namespace {

// The single-byte encodings worth guessing, in the order that settles ties: equal scores mean
// the data decodes alike, and the encoding of French text comes first. Those of smaller use
// pay a toll that settles a short text torn between two real readings. (ISO-8859-8-I decodes
// as ISO-8859-8.) Greek in ISO-8859-7 comes before windows-1253: a text whose one telling
// symbol is unknown to the model (the euro sign or ¤, ₯ or ¥) is likelier the former's.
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
    {Encoding::x_mac_cyrillic, true}, {Encoding::iso_8859_7, false},
    {Encoding::windows_1253, false},  {Encoding::windows_1254, false},
    {Encoding::iso_8859_3, true},     {Encoding::windows_1255, false},
    {Encoding::iso_8859_8, false},    {Encoding::windows_1256, false},
    {Encoding::iso_8859_6, false},    {Encoding::windows_1257, false},
    {Encoding::iso_8859_13, false},   {Encoding::iso_8859_4, true},
    {Encoding::iso_8859_10, true},    {Encoding::iso_8859_14, true},
    {Encoding::windows_1258, true},   {Encoding::windows_874, false},
    {Encoding::macintosh, true},
};

// A model in an encoding is a candidate when the encoding can write this share of the model's
// non-ASCII letters (counted by frequency).
constexpr double least_coverage = 0.5;

// Pairs of ASCII bytes read alike in every candidate encoding: they tell only the language, and
// a short text's spacing or markup can make a distant language explain them best. The pairs
// with a byte beyond ASCII, which tell the encoding, weigh this many times more.
constexpr int non_ascii_pair_weight = 64;

// How many of the candidates that best explain the non-ASCII characters alone are scored on
// pairs.
constexpr std::size_t pair_scored = 16;

// The toll of a little-used encoding: five nats of a pair beyond ASCII, which a text with a
// character or two that only it reads well still pays.
constexpr std::int64_t little_used_toll = 5 * log_scale * non_ascii_pair_weight;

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
  if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r')
    return {cp, space_class, false, uncased, 0};
  if (cp >= '0' && cp <= '9') return {cp, digit_class, false, uncased, 0};
  const ClassMember* end = model.members + model.member_count;
  const ClassMember* member = std::lower_bound(
      model.members, end, cp, [](const ClassMember& m, char32_t c) { return m.code_point < c; });
  if (member != end && member->code_point == cp) return *member;
  return is_letter(cp)
             ? ClassMember{cp, rare_letter_class, true, uncased, model.unseen_letter_share}
             : ClassMember{cp, rare_class, false, uncased, model.unseen_share};
}

// A model read through an encoding: each byte's class.
struct Candidate {
  const AlphabetModel* model;
  Encoding encoding;
  std::int64_t toll;
  std::array<bool, 256> mapped;           // the byte decodes to a character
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
      Candidate c{&model, choice.encoding, choice.little_used ? little_used_toll : 0, {}, {}, {},
                  {}};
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

// The log-likelihood of the pairs through a candidate, each pair weighing weight times.
std::int64_t pair_score(const Candidate& c, const std::vector<BytePairs::Entry>& entries,
                        int weight) {
  const AlphabetModel& model = *c.model;
  const std::size_t k = model.class_count;
  std::int64_t score = 0;
  for (const BytePairs::Entry& e : entries) {
    unsigned first = e.pair >> 8;
    unsigned second = e.pair & 0xFF;
    int case_weight =
        c.cases[second] == uncased
            ? 0
            : model.cases[((second >= 0x80 ? 3 : 0) + c.cases[first]) * 2 + c.cases[second]];
    score +=
        static_cast<std::int64_t>(e.count) *
        (model.pairs[c.classes[first] * k + c.classes[second]] + c.shares[second] + case_weight);
  }
  return weight * score;
}

}  // namespace

std::optional<AlphabetGuess> best_alphabet(const BytePairs& pairs) {
  const BytePairs::Counts counts = pairs.counts();
  const std::array<std::uint64_t, 256>& bytes = counts.bytes;
  // Pairs of ASCII bytes read alike in every candidate encoding: each model scores them once.
  std::vector<BytePairs::Entry> ascii_entries;
  std::vector<BytePairs::Entry> entries;
  for (const BytePairs::Entry& e : counts.entries) {
    (e.pair < 0x8000 && (e.pair & 0x80) == 0 ? ascii_entries : entries).push_back(e);
  }
  std::map<const AlphabetModel*, std::int64_t> ascii_scores;

  // First a cheap estimate, the ASCII pairs and the likelihood of the non-ASCII characters
  // alone (each in about two pairs): the candidates it ranks far down would need an unlikely
  // text to win on all the pairs. A model read through encodings that decode the data's bytes
  // alike is scored once, through the encoding that pays the least toll and comes first.
  struct Ranked {
    std::int64_t estimate;
    std::size_t index;
  };
  std::vector<Ranked> ranked;
  std::map<std::pair<const AlphabetModel*, std::string>, std::size_t> readings;
  const std::vector<Candidate>& all = candidates();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Candidate& c = all[i];
    bool decodable = true;
    std::int64_t non_ascii = 0;
    std::string reading;
    for (unsigned byte = 0x80; byte < 0x100 && decodable; ++byte) {
      if (bytes[byte] == 0) continue;
      decodable = c.mapped[byte];
      non_ascii += static_cast<std::int64_t>(bytes[byte]) *
                   (c.model->non_ascii[c.classes[byte]] + c.shares[byte]);
      reading += {static_cast<char>(c.classes[byte]), static_cast<char>(c.cases[byte]),
                  static_cast<char>(c.shares[byte] & 0xFF), static_cast<char>(c.shares[byte] >> 8)};
    }
    if (!decodable) continue;
    auto [ascii, first_of_model] = ascii_scores.try_emplace(c.model, 0);
    if (first_of_model) ascii->second = pair_score(c, ascii_entries, 1);
    std::int64_t estimate = ascii->second + 2 * non_ascii_pair_weight * non_ascii;
    auto [seen, added] = readings.try_emplace({c.model, reading}, ranked.size());
    if (added) {
      ranked.push_back({estimate, i});
    } else if (c.toll < all[ranked[seen->second].index].toll) {
      ranked[seen->second].index = i;
    }
  }
  // Equal estimates keep the candidates' own order, which settles ties.
  auto by_estimate = [](const Ranked& a, const Ranked& b) {
    return a.estimate != b.estimate ? a.estimate > b.estimate : a.index < b.index;
  };
  const std::size_t kept = std::min(ranked.size(), pair_scored);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                    ranked.end(), by_estimate);
  ranked.resize(kept);
  std::sort(ranked.begin(), ranked.end(),
            [](const Ranked& a, const Ranked& b) { return a.index < b.index; });

  std::optional<AlphabetGuess> best;
  for (const Ranked& r : ranked) {
    const Candidate& c = all[r.index];
    std::int64_t score =
        ascii_scores[c.model] + pair_score(c, entries, non_ascii_pair_weight) - c.toll;
    if (!best || score > best->pair_score) {
      std::int64_t non_ascii = 0;
      for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        non_ascii += static_cast<std::int64_t>(bytes[byte]) *
                     (c.model->non_ascii[c.classes[byte]] + c.shares[byte]);
      }
      best = AlphabetGuess{c.encoding, c.model->language, score, non_ascii};
    }
  }
  // The data may decode alike in an encoding listed before the winner's: that one is named.
  if (best) {
    const index::Table& won = *detail::single_byte_index(best->encoding);
    for (const Choice& choice : single_byte_encodings) {
      const index::Table& table = *detail::single_byte_index(choice.encoding);
      bool alike = true;
      for (unsigned byte = 0x80; byte < 0x100 && alike; ++byte) {
        alike = bytes[byte] == 0 || table.at(byte - 0x80) == won.at(byte - 0x80);
      }
      if (alike) {
        best->encoding = choice.encoding;
        break;
      }
    }
  }
  return best;
}

}  // namespace kelu::encoding::detector
