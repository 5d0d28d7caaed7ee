#pragma once

#include <cstddef>
#include <string_view>

namespace kelu::base {

// Checks a byte stream for UTF-8 validity as it arrives in pieces of any size: overlong forms,
// surrogates, values beyond U+10FFFF and sequences cut at the end all make it invalid.
class Utf8Validator {
 public:
  void feed(std::string_view bytes);
  // True when every byte fed so far forms valid UTF-8 with no sequence left unfinished.
  bool valid() const { return !broken_ && pending_ == 0; }
  // Length of the longest prefix of `bytes` (the bytes fed last) that ends on a character
  // boundary; used to cut a kept beginning without splitting a character.
  static std::size_t boundary_prefix(std::string_view bytes);

 private:
  bool broken_ = false;
  int pending_ = 0;           // continuation bytes still expected
  unsigned char low_ = 0x80;  // allowed range of the next continuation byte
  unsigned char high_ = 0xBF;
};

}  // namespace kelu::base
