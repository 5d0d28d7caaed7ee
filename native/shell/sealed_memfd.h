#pragma once

// Bytes handed from one process to another as a memory file that is sealed once written: the
// receiver may trust its size and read it at leisure, since neither side can change it any more.
// Plain POSIX, so that the program and its web process extension share it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/shared_text.h"

namespace kelu::shell {

// A new memory file (close-on-exec) holding bytes, sealed against writing, growing and
// shrinking; -1 when it cannot be made (errno tells why).
int sealed_memfd(std::string_view bytes);

// A memory file sealed as sealed_memfd's, holding the UTF-8 form of `length` UTF-16 code units
// (unsigned 16-bit integers), converted a piece at a time so that no buffer of the whole size is
// made on the way, each piece written by a thread of its own while the next is converted; its
// size goes to *size. -1 when the units hold a lone surrogate (errno EILSEQ: the conversion
// would have to replace it) or the file cannot be made.
int sealed_utf8_memfd(const std::uint16_t* units, std::size_t length, std::size_t* size);

// The number of units sealed_utf8_memfd converts at a time.
inline constexpr std::size_t kUtf8PieceUnits = 512 * 1024;

// The size of a memory file so sealed; nothing for any other descriptor (a pipe, a socket, a
// file another process may still change), which must never be read.
std::optional<std::size_t> sealed_size(int fd);

// Reads the first size bytes of a sealed memory file into out; false when that fails.
bool read_sealed(int fd, char* out, std::size_t size);

// The whole content of a sealed memory file, mapped rather than copied: the bytes stay the
// file's own pages, valid while the answer or a copy of it lives, the descriptor closed or not.
// Nothing when fd is not such a file or cannot be mapped.
std::optional<base::SharedText> map_sealed(int fd);

}  // namespace kelu::shell
