#pragma once

// The benchmark's inputs: large generated texts in UTF-8, each shaped like a real kind of file.

#include <cstddef>
#include <string>

namespace kelu::bench {

// Mostly ASCII (source code and English prose), a non-ASCII character every hundred bytes or so.
std::string ascii_heavy_text(std::size_t min_bytes);
// French prose: accented letters, guillemets, typographic apostrophes.
std::string french_text(std::size_t min_bytes);
// Japanese prose: kana and kanji, Japanese punctuation, some ASCII.
std::string japanese_text(std::size_t min_bytes);
// Chinese prose: common hanzi, a few characters beyond the two-byte range of gb18030.
std::string chinese_text(std::size_t min_bytes);

}  // namespace kelu::bench
