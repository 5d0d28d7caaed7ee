#include "base/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "base/descriptor_read.h"
#include "base/descriptor_write.h"

namespace kelu::base {

namespace {

constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK;

// The sealed file and its read-only mapping, kept for as long as a copy of the text lives.
struct SealedMapping {
  UniqueFd fd;
  void* at = nullptr;
  std::size_t size = 0;
  ~SealedMapping() {
    if (at) ::munmap(at, size);
  }
};

}  // namespace

UniqueFd new_memory_file() {
  return UniqueFd(::memfd_create("kelutext-text", MFD_CLOEXEC | MFD_ALLOW_SEALING));
}

bool seal_memory_file(int fd) {
  return ::fcntl(fd, F_ADD_SEALS, kSeals | F_SEAL_SEAL) == 0;
}

bool is_sealed_memory_file(int fd) {
  const int seals = ::fcntl(fd, F_GET_SEALS);
  return seals >= 0 && (seals & kSeals) == kSeals;
}

MemoryFileText::MemoryFileText(MemoryFileText&& other) noexcept
    : fd_(std::move(other.fd_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

MemoryFileText& MemoryFileText::operator=(MemoryFileText&& other) noexcept {
  if (this != &other) {
    unmap();
    fd_ = std::move(other.fd_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

MemoryFileText::~MemoryFileText() {
  unmap();
}

std::optional<MemoryFileText> MemoryFileText::read_from(int fd, std::size_t count) {
  MemoryFileText out;
  out.fd_ = new_memory_file();
  if (!out.fd_) return std::nullopt;
  // The kernel copies from the page cache into the memory file's own pages: the bytes are
  // written once, and never through a buffer of this process.
  while (out.size_ < count) {
    const ssize_t sent = ::sendfile(out.fd_.get(), fd, nullptr, count - out.size_);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return std::nullopt;
    if (sent == 0) break;
    out.size_ += static_cast<std::size_t>(sent);
  }
  if (!out.map()) return std::nullopt;
  return out;
}

bool MemoryFileText::append(std::string_view bytes) {
  unmap();
  if (::lseek(fd_.get(), static_cast<off_t>(size_), SEEK_SET) < 0) return false;
  if (const int error = write_all(fd_.get(), bytes)) {
    errno = error;
    return false;
  }
  size_ += bytes.size();
  return map();
}

void MemoryFileText::shrink(std::size_t size) {
  if (size < size_) size_ = size;
}

std::optional<SharedText> MemoryFileText::seal() && {
  unmap();
  const bool sealed_file =
      ::ftruncate(fd_.get(), static_cast<off_t>(size_)) == 0 && seal_memory_file(fd_.get());
  // Sealed, the file can no longer change under a shared read-only mapping.
  void* at = !sealed_file ? MAP_FAILED
             : size_ > 0  ? ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd_.get(), 0)
                          : nullptr;
  if (at == MAP_FAILED) {
    // The text still is, as a string of its own.
    std::string copy;
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) return std::nullopt;
    if (const int error = read_at_most(fd_.get(), size_, copy)) {
      errno = error;
      return std::nullopt;
    }
    if (copy.size() != size_) return std::nullopt;
    return SharedText(std::move(copy));
  }
  auto sealed = std::make_shared<SealedMapping>();
  sealed->fd = std::move(fd_);
  sealed->at = at;
  sealed->size = size_;
  const int fd = sealed->fd.get();
  const std::string_view bytes(static_cast<const char*>(sealed->at), sealed->size);
  return SharedText(std::move(sealed), bytes, fd);
}

bool MemoryFileText::map() {
  if (size_ == 0) return true;
  // Populated at once: the pages exist already, and one call maps them all.
  void* at =
      ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_.get(), 0);
  if (at == MAP_FAILED) return false;
  data_ = static_cast<char*>(at);
  mapped_ = size_;
  return true;
}

void MemoryFileText::unmap() {
  if (data_) ::munmap(data_, mapped_);
  data_ = nullptr;
  mapped_ = 0;
}

}  // namespace kelu::base
