#pragma once

// Vector validation of UTF-8, for the long valid stretches that most input is made of.

#include <cstddef>

namespace kelu::base {

// A character boundary b, at most n, such that p[0..b) is valid UTF-8: validation stops at
// the first block that holds or ends an ill-formed sequence, or near the end. The caller goes on
// from b byte by byte. 0 when the processor lacks the vector instructions.
std::size_t utf8_vector_prefix(const unsigned char* p, std::size_t n);

}  // namespace kelu::base
