#pragma once

// Whole reads from a descriptor that survive short transfers and interrupted calls. A failure is
// the errno itself, as from the system call: the callers sit one step above it, beside calls of
// their own, and tell a full disk from a refused access by the number.

#include <cstddef>
#include <string>

namespace kelu::base {

// Reads to the end of the file into out, at most limit + 1 bytes (one more than allowed tells
// the caller the data exceeds the limit). `expected` sizes the buffer once. 0 or an errno.
[[nodiscard]] int read_up_to(int fd, std::size_t expected, std::size_t limit, std::string& out);

// Reads at most count bytes into out, fewer only when the file ends first. 0 or an errno.
[[nodiscard]] int read_at_most(int fd, std::size_t count, std::string& out);

}  // namespace kelu::base
