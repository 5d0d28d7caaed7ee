#pragma once

// The few POSIX file steps the text layer repeats: whole reads and writes that survive short
// transfers and interrupted calls.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelu::textio {

// Reads to the end of the file into out, at most limit + 1 bytes (one more than allowed tells
// the caller the data exceeds the limit). `expected` sizes the buffer once. 0 or an errno.
int read_up_to(int fd, std::size_t expected, std::size_t limit, std::string& out);

// Reads at most count bytes into out, fewer only when the file ends first. 0 or an errno.
int read_at_most(int fd, std::size_t count, std::string& out);

// Writes every byte. 0 or an errno.
int write_all(int fd, std::string_view bytes);

// Writes every byte, a mebibyte at a time, starting each piece's write-back to the disk at
// once: the disk works while the rest is prepared and the final fsync has less to wait for.
// `offset` is where the bytes land in the file and moves past them. 0 or an errno.
int write_all_with_writeback(int fd, std::string_view bytes, std::uint64_t& offset);

}  // namespace kelu::textio
