#pragma once

#include <string_view>

#include "textio/records.h"

namespace kelu::textio {

// The path's state with symbolic links followed. Never fails: metadata that cannot be read
// (or a path holding a NUL byte) gives exists false with both numbers 0.
FileStat stat_path(std::string_view path);

// The same record for the file open at the descriptor, whatever its path names by now.
FileStat stat_descriptor(int fd);

}  // namespace kelu::textio
