#pragma once

// Whole reads from a descriptor that survive short transfers and interrupted calls.

#include <cstddef>
#include <string>

namespace kelu::base {

// Reads to the end of the file into out, at most limit + 1 bytes (one more than allowed tells
// the caller the data exceeds the limit). `expected` sizes the buffer once. 0 or an errno.
int read_up_to(int fd, std::size_t expected, std::size_t limit, std::string& out);

// Reads at most count bytes into out, fewer only when the file ends first. 0 or an errno.
int read_at_most(int fd, std::size_t count, std::string& out);

}  // namespace kelu::base
