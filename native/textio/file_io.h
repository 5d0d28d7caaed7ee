#pragma once

// The few POSIX file steps the text layer repeats: whole writes that survive short transfers
// and interrupted calls (the reads are base/descriptor_read.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelu::textio {

// Writes every byte. 0 or an errno.
int write_all(int fd, std::string_view bytes);

// Writes every byte, a mebibyte at a time, starting each piece's write-back to the disk at
// once: the disk works while the rest is prepared and the final fsync has less to wait for.
// `offset` is where the bytes land in the file and moves past them. 0 or an errno.
int write_all_with_writeback(int fd, std::string_view bytes, std::uint64_t& offset);

}  // namespace kelu::textio
