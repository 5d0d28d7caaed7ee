#pragma once

// The detector's accuracy corpus: natural text of catalogue domains the models never saw (kept in
// text/corpus, one string a line, one file per language), joined into paragraphs and encoded in
// each language's usual legacy encodings, at three sizes.

#include <cstddef>
#include <string>
#include <vector>

#include "encoding/encoding.h"

namespace kelu::encoding::detector {

struct CorpusFile {
  std::string language;
  Encoding encoding;
  std::size_t size;  // the size it was made for: 300, 4,096 or 102,400 bytes
  std::string bytes;
};

// Every file of the corpus, and the languages the folder holds no text of.
struct Corpus {
  std::vector<CorpusFile> files;
  std::vector<std::string> missing;
};
Corpus make_corpus(const std::string& folder);

// Paragraphs of a language's corpus text in an encoding (the strings it can write), repeated
// until they make at least size bytes: prose for benchmarks. Empty when the folder lacks the
// language.
std::string prose(const std::string& folder, const std::string& language, Encoding encoding,
                  std::size_t size);

// Whether a guess reads the file as its own encoding does (an ISO-8859-1 file read as
// windows-1252 is right as long as no byte 0x80-0x9F occurs). Romanian S and T with a comma
// below or with a cedilla are one letter: a text that holds no other byte ISO-8859-16 and
// windows-1250 read differently is the same text in both, named by the encoding of wider use.
bool reads_alike(const CorpusFile& file, Encoding guess);

}  // namespace kelu::encoding::detector
