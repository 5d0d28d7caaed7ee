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

TEST(DetectorCorpus, ReadsEveryFileAsItsOwnEncodingDoes) {
  Corpus corpus = make_corpus(KELU_DETECTOR_CORPUS);
  for (const std::string& language : corpus.missing)
    std::printf("no text in %s\n", language.c_str());
  ASSERT_GT(corpus.files.size(), 500u);
  std::size_t right = 0;
  for (const CorpusFile& file : corpus.files) {
    Encoding guess = guess_legacy(file.bytes);
    if (reads_alike(file, guess)) {
      ++right;
      continue;
    }
    bool known = true;
    for (const auto& misreading : misreadings(file, guess)) {
      known = known && known_misreadings.count(misreading) != 0;
    }
    EXPECT_TRUE(known) << file.language << " in " << canonical_name(file.encoding) << ", "
                       << file.size << " B: read as " << canonical_name(guess);
  }
  std::printf("%zu of %zu files read right\n", right, corpus.files.size());
}

}  // namespace
}  // namespace kelu::encoding::detector
