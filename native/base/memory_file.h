#pragma once

// Bytes made straight in a memory file, so that another process can be handed the file itself
// rather than a copy of them. Once sealed, neither side can change it any more: the receiver may
// trust its size and read it at leisure.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/shared_text.h"
#include "base/unique_fd.h"

namespace kelu::base {

// A new memory file (close-on-exec) that can be sealed; none when it cannot be made (errno).
UniqueFd new_memory_file();

// Seals fd against writing, growing, shrinking and any further seal; false (errno) on failure.
// No writable mapping of it may remain.
bool seal_memory_file(int fd);

// Whether fd carries the seals seal_memory_file sets.
bool is_sealed_memory_file(int fd);

// A memory file filled from another file and changed in place through a writable mapping, then
// sealed into the text it holds.
class MemoryFileText {
 public:
  MemoryFileText() = default;
  MemoryFileText(MemoryFileText&& other) noexcept;
  MemoryFileText& operator=(MemoryFileText&& other) noexcept;
  MemoryFileText(const MemoryFileText&) = delete;
  ~MemoryFileText();

  // A memory file holding the at most `count` bytes of the file open at fd from its position
  // (fewer when it ends first), copied by the kernel, and mapped; fd's position moves past them.
  // Nothing (errno set) when the file cannot be made, filled or mapped; fd may have moved then.
  static std::optional<MemoryFileText> read_from(int fd, std::size_t count);

  char* data() { return data_; }
  std::size_t size() const { return size_; }

  // Adds bytes at the end; false (errno) when the file could not grow.
  bool append(std::string_view bytes);
  // Keeps the first `size` bytes only.
  void shrink(std::size_t size);

  // The bytes, sealed, as a text that carries its memory file; a string of its own when the
  // file could not be sealed or mapped, nothing (errno) when its bytes could not be read either.
  std::optional<SharedText> seal() &&;

 private:
  bool map();
  void unmap();

  UniqueFd fd_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
};

}  // namespace kelu::base
