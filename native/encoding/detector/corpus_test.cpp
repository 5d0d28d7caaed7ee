#include <gtest/gtest.h>

#include <string>

#include "encoding/detector/corpus.h"
#include "encoding/encoding.h"

// Natural text the models never saw (the kept corpus text), in every language's usual legacy
// encodings: each file must be read as its own encoding reads it.
namespace kelu::encoding::detector {
namespace {

TEST(DetectorCorpus, ReadsEveryFileAsItsOwnEncodingDoes) {
  Corpus corpus = make_corpus(KELU_DETECTOR_CORPUS);
  EXPECT_TRUE(corpus.missing.empty());
  ASSERT_GT(corpus.files.size(), 1000u);
  for (const CorpusFile& file : corpus.files) {
    Encoding guess = guess_legacy(file.bytes);
    EXPECT_TRUE(reads_alike(file, guess))
        << file.language << " in " << canonical_name(file.encoding) << ", " << file.size
        << " B: read as " << canonical_name(guess);
  }
}

}  // namespace
}  // namespace kelu::encoding::detector
