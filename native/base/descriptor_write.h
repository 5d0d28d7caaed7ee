#pragma once

// Whole writes to a descriptor that survive short transfers and interrupted calls, beside the
// whole reads of descriptor_read.h. A failure is the errno itself, as there.

#include <string_view>

namespace kelu::base {

// Writes every byte at the descriptor's position. 0 or an errno (ENOSPC when a write takes
// nothing).
[[nodiscard]] int write_all(int fd, std::string_view bytes);

}  // namespace kelu::base
