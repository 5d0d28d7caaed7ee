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
// the data decodes alike, and the encoding of French text comes first. Each pays a toll by its
// use where the program's users are (the "ca" domain): the encodings of French text none, the
// others of wide use some, the little-used ones more. (ISO-8859-8-I decodes as ISO-8859-8.)
// Greek in ISO-8859-7 comes before windows-1253: a text whose one telling symbol is unknown to
// the model (the euro sign or ¤, ₯ or ¥) is likelier the former's.
enum class Use : std::uint8_t { home, common, little };
struct Choice {
  Encoding encoding;
  Use use;
};
constexpr Choice single_byte_encodings[] = {
    {Encoding::windows_1252, Use::home},     {Encoding::iso_8859_15, Use::home},
    {Encoding::windows_1250, Use::common},   {Encoding::iso_8859_2, Use::common},
    {Encoding::iso_8859_16, Use::little},    {Encoding::windows_1251, Use::common},
    {Encoding::koi8_r, Use::common},         {Encoding::koi8_u, Use::common},
    {Encoding::ibm866, Use::common},         {Encoding::iso_8859_5, Use::common},
    {Encoding::x_mac_cyrillic, Use::little}, {Encoding::iso_8859_7, Use::common},
    {Encoding::windows_1253, Use::common},   {Encoding::windows_1254, Use::common},
    {Encoding::iso_8859_3, Use::little},     {Encoding::windows_1255, Use::common},
    {Encoding::iso_8859_8, Use::common},     {Encoding::windows_1256, Use::common},
    {Encoding::iso_8859_6, Use::common},     {Encoding::windows_1257, Use::common},
    {Encoding::iso_8859_13, Use::common},    {Encoding::iso_8859_4, Use::little},
    {Encoding::iso_8859_10, Use::little},    {Encoding::iso_8859_14, Use::little},
    {Encoding::windows_1258, Use::little},   {Encoding::windows_874, Use::common},
    {Encoding::macintosh, Use::little},
};

// A model in an encoding is a candidate when the encoding can write this share of the model's
// non-ASCII letters (counted by frequency).
constexpr double least_coverage = 0.5;

// Pairs of ASCII bytes read alike in every candidate encoding: they tell only the language, and
// a short text's spacing or markup can make a distant language explain them best. The pairs
// with a byte beyond ASCII, which tell the encoding, weigh this many times more.
constexpr int non_ascii_pair_weight = 64;

// The tolls, in nats of a pair beyond ASCII. They settle a short text torn between two real
// readings (French with one ù or â, which its models seldom met, against a Baltic reading);
// a text with a few characters that only another encoding reads well pays them and still wins.
constexpr std::int64_t toll_of(Use use) {
  constexpr std::int64_t nats = log_scale * non_ascii_pair_weight;
  switch (use) {
    case Use::home:
      return 0;
    case Use::common:
      return 3 * nats;
    case Use::little:
      return 8 * nats;
  }
  return 0;
}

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
      Candidate c{&model, choice.encoding, toll_of(choice.use), {}, {}, {}, {}};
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

// The log-likelihood of the pairs through a candidate, each pair weighing weight times, added
// to start. Every pair lowers it: once below bound (a reading already scored) it is given as
// it stands, the rest left unscored.
std::int64_t pair_score(const Candidate& c, const std::vector<BytePairs::Entry>& entries,
                        int weight, std::int64_t start = 0,
                        std::int64_t bound = std::numeric_limits<std::int64_t>::min()) {
  const AlphabetModel& model = *c.model;
  const std::size_t k = model.class_count;
  std::int64_t score = start;
  for (const BytePairs::Entry& e : entries) {
    unsigned first = e.pair >> 8;
    unsigned second = e.pair & 0xFF;
    int case_weight =
        c.cases[second] == uncased
            ? 0
            : model.cases[((second >= 0x80 ? 3 : 0) + c.cases[first]) * 2 + c.cases[second]];
    score +=
        weight * static_cast<std::int64_t>(e.count) *
        (model.pairs[c.classes[first] * k + c.classes[second]] + c.shares[second] + case_weight);
    if (score < bound) break;
  }
  return score;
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

  // A model read through encodings that decode the data's bytes alike is scored once, through
  // the encoding that pays the least toll and comes first.
  struct Reading {
    std::size_t index;      // the candidate's
    std::int64_t estimate;  // the ASCII pairs and the non-ASCII characters alone
  };
  std::vector<Reading> readings;
  std::map<std::pair<const AlphabetModel*, std::string>, std::size_t> seen;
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
    auto [same, added] = seen.try_emplace({c.model, reading}, readings.size());
    if (added) {
      readings.push_back({i, estimate});
    } else if (c.toll < all[readings[same->second].index].toll) {
      readings[same->second].index = i;
    }
  }
  // Every reading is scored on all the pairs (an estimate that would leave some out ranks far
  // down a language whose telling letters its text seldom holds: ù in French, ë in Dutch), the
  // likeliest by the estimate first: a reading falls behind the best so far after a few pairs.
  std::sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
    return a.estimate != b.estimate ? a.estimate > b.estimate : a.index < b.index;
  });
  std::optional<AlphabetGuess> best;
  std::size_t best_index = 0;
  for (const Reading& r : readings) {
    const Candidate& c = all[r.index];
    const std::int64_t start = ascii_scores[c.model] - c.toll;
    const std::int64_t score =
        best ? pair_score(c, entries, non_ascii_pair_weight, start, best->pair_score)
             : pair_score(c, entries, non_ascii_pair_weight, start);
    // Equal scores keep the candidates' own order, which settles ties.
    if (!best || score > best->pair_score || (score == best->pair_score && r.index < best_index)) {
      std::int64_t non_ascii = 0;
      for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        non_ascii += static_cast<std::int64_t>(bytes[byte]) *
                     (c.model->non_ascii[c.classes[byte]] + c.shares[byte]);
      }
      best = AlphabetGuess{c.encoding, c.model->language, score, non_ascii};
      best_index = r.index;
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
