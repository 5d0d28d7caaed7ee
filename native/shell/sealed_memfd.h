#pragma once

// Bytes handed from one process to another as a memory file that is sealed once written: the
// receiver may trust its size and read it at leisure, since neither side can change it any more.
// Plain POSIX, so that the program and its web process extension share it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelu::shell {

// A new memory file (close-on-exec) holding bytes, sealed against writing, growing and
// shrinking; -1 when it cannot be made (errno tells why).
int sealed_memfd(std::string_view bytes);

// The size of a memory file so sealed; nothing for any other descriptor (a pipe, a socket, a
// file another process may still change), which must never be read.
std::optional<std::size_t> sealed_size(int fd);

// Reads the first size bytes of a sealed memory file into out; false when that fails.
bool read_sealed(int fd, char* out, std::size_t size);

// The whole content of a sealed memory file, copied once straight from its pages; nothing when
// fd is not such a file or cannot be mapped.
std::optional<std::string> sealed_contents(int fd);

}  // namespace kelu::shell
