#include <gtest/gtest.h>

#include <map>
#include <string>

#include "encoding/detector/corpus.h"
#include "encoding/encoding.h"

// Natural text the models never saw, in every language's usual legacy encodings: each file must
// be read as its own encoding reads it.
namespace kelu::encoding::detector {
namespace {

TEST(DetectorCorpus, ReadsEveryFileAsItsOwnEncodingDoes) {
  Corpus corpus = make_corpus(KELU_DETECTOR_CORPUS);
  ASSERT_EQ(corpus.error, "");
  ASSERT_GT(corpus.files.size(), 500u);
  std::size_t right = 0;
  for (const CorpusFile& file : corpus.files) {
    Encoding guess = guess_legacy(file.bytes);
    bool alike = reads_alike(file, guess);
    right += alike;
    EXPECT_TRUE(alike) << file.language << " in " << canonical_name(file.encoding) << ", "
                       << file.size << " B: read as " << canonical_name(guess);
  }
  std::printf("%zu of %zu files read right\n", right, corpus.files.size());
}

}  // namespace
}  // namespace kelu::encoding::detector
