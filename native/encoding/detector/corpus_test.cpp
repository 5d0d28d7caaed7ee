#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "encoding/detector/corpus.h"
#include "encoding/encoding.h"

// Natural text the models never saw, in every language's usual legacy encodings: each file must
// be read as its own encoding reads it.
namespace kelu::encoding::detector {
namespace {

// Misreadings the models cannot avoid, as the characters read differently: a short Welsh text
// whose one letter beyond windows-1252 is the rare "ŵ" (in a misspelt word) reads better as
// Icelandic with "ð", which the system's other detector also answers.
const std::set<std::pair<std::string, std::string>> known_misreadings = {
    {"cy ŵ", "ð"},
};

// Each character of the file that the guess reads differently, with its language.
std::set<std::pair<std::string, std::string>> misreadings(const CorpusFile& file, Encoding guess) {
  std::set<std::pair<std::string, std::string>> out;
  for (char byte : file.bytes) {
    std::string_view one(&byte, 1);
    std::string truth = decode(file.encoding, one).text;
    std::string read = decode(guess, one).text;
    if (truth != read) out.insert({file.language + " " + truth, read});
  }
  return out;
}

// The corpus is made from the catalogues of the machine that builds, so its texts differ a
// little from one machine to another. In 300 bytes a few letters decide, and a text that holds
// none of its language's telling letters may read better in a neighbour encoding: short files
// are held to a share read right, longer ones each to its own encoding.
constexpr std::size_t kShort = 300;
constexpr double kShortShare = 0.99;

TEST(DetectorCorpus, ReadsEveryFileAsItsOwnEncodingDoes) {
  Corpus corpus = make_corpus(KELU_DETECTOR_CORPUS);
  for (const std::string& language : corpus.missing)
    std::printf("no text in %s\n", language.c_str());
  ASSERT_GT(corpus.files.size(), 500u);
  std::size_t right = 0;
  std::size_t short_files = 0;
  std::size_t short_right = 0;
  for (const CorpusFile& file : corpus.files) {
    Encoding guess = guess_legacy(file.bytes);
    const bool is_short = file.size <= kShort;
    short_files += is_short ? 1 : 0;
    bool known = reads_alike(file, guess);
    if (known) {
      ++right;
    } else {
      known = true;
      for (const auto& misreading : misreadings(file, guess))
        known = known && known_misreadings.count(misreading) != 0;
    }
    const std::string told = file.language + " in " + std::string(canonical_name(file.encoding)) +
                             ", " + std::to_string(file.size) + " B: read as " +
                             std::string(canonical_name(guess));
    if (is_short) {
      short_right += known ? 1 : 0;
      if (!known) std::printf("misread: %s\n", told.c_str());
    } else {
      EXPECT_TRUE(known) << told;
    }
  }
  std::printf("%zu of %zu files read right\n", right, corpus.files.size());
  EXPECT_GE(static_cast<double>(short_right), kShortShare * static_cast<double>(short_files))
      << short_right << " of " << short_files << " short files read right";
}

}  // namespace
}  // namespace kelu::encoding::detector
