#pragma once

// The name of the temporary file that replaces a target, beside it in the same folder.

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelu::textio {

// ".{name}.kelutext-{pid}-{n}.tmp", the name spelled as valid UTF-8 (ill-formed bytes become
// U+FFFD). A name too long for the whole to fit in `name_max` bytes (the folder's limit on a
// file name) is cut, on a character boundary, so that the process id and counter, which make
// the name unique, always fit: a long target name must not push the save off the replacement
// road.
std::string temporary_file_name(std::string_view name, pid_t pid, int n, std::size_t name_max);

// The longest file name the folder takes, in bytes (255 when the system cannot tell).
std::size_t folder_name_max(const std::string& folder);

}  // namespace kelu::textio
