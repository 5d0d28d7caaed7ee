#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "encoding/detector/corpus.h"
#include "encoding/encoding.h"

// Natural text the models never saw (the kept corpus text), in every language's usual legacy
// encodings: each file must be read as its own encoding reads it.
namespace kelu::encoding::detector {
namespace {

// Readings that differ from the file's own encoding only in letters that are one letter to the
// language: Romanian S and T with a comma below (ISO-8859-16) or with a cedilla (windows-1250).
// A text that holds no other byte the two read differently is the same text in both, and is
// named by the encoding of wider use.
const std::set<std::pair<std::string, std::string>> same_letters = {
    {"ro ș", "ş"},
    {"ro ț", "ţ"},
    {"ro Ș", "Ş"},
    {"ro Ț", "Ţ"},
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
  EXPECT_TRUE(corpus.missing.empty());
  ASSERT_GT(corpus.files.size(), 1000u);
  for (const CorpusFile& file : corpus.files) {
    Encoding guess = guess_legacy(file.bytes);
    bool right = reads_alike(file, guess);
    if (!right) {
      right = true;
      for (const auto& misreading : misreadings(file, guess))
        right = right && same_letters.count(misreading) != 0;
    }
    EXPECT_TRUE(right) << file.language << " in " << canonical_name(file.encoding) << ", "
                       << file.size << " B: read as " << canonical_name(guess);
  }
}

}  // namespace
}  // namespace kelu::encoding::detector
