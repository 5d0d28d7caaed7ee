#pragma once

// Whole writes the text layer makes with the disk in mind (the plain ones are
// base/descriptor_write.h). A failure is the errno, as there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelu::textio {

// Writes every byte, a mebibyte at a time, starting each piece's write-back to the disk at
// once: the disk works while the rest is prepared and the final fsync has less to wait for.
// `offset` is where the bytes land in the file and moves past them. 0 or an errno.
[[nodiscard]] int write_all_with_writeback(int fd, std::string_view bytes, std::uint64_t& offset);

}  // namespace kelu::textio
