#include "shell/sealed_memfd.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/descriptor_write.h"
#include "base/memory_file.h"
#include "base/unique_fd.h"

namespace kelu::shell {

namespace {

// Every byte written; false, errno set, when one could not be.
bool write_all(int fd, std::string_view bytes) {
  const int error = base::write_all(fd, bytes);
  if (error != 0) errno = error;
  return error == 0;
}

// Closes fd and answers -1, errno kept.
int closed(base::UniqueFd& fd) {
  const int saved = errno;
  fd.close();
  errno = saved;
  return -1;
}

// Seals fd and hands it over; on failure closes it and answers -1, errno kept.
int sealed_or_closed(base::UniqueFd& fd, bool written) {
  if (written && base::seal_memory_file(fd.get())) return fd.release();
  return closed(fd);
}

// Converts units[from, to) into out, which has room for three bytes a unit; answers the end of
// what it wrote, or null at a lone surrogate. A pair cut by `to` is left for the next piece:
// *taken says how many units were converted.
unsigned char* utf8_piece(const std::uint16_t* units, std::size_t from, std::size_t to,
                          std::size_t length, unsigned char* out, std::size_t* taken) {
  std::size_t i = from;
  while (i < to) {
    // Four ASCII units at a time: text is mostly ASCII.
    if (i + 4 <= to) {
      std::uint64_t four;
      std::memcpy(&four, units + i, sizeof four);
      if ((four & 0xFF80FF80FF80FF80ull) == 0) {
        for (int k = 0; k < 4; ++k) *out++ = static_cast<unsigned char>(units[i + k]);
        i += 4;
        continue;
      }
    }
    const unsigned unit = units[i];
    if (unit < 0x80) {
      *out++ = static_cast<unsigned char>(unit);
      i += 1;
    } else if (unit < 0x800) {
      *out++ = static_cast<unsigned char>(0xC0 | (unit >> 6));
      *out++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
      i += 1;
    } else if (unit < 0xD800 || unit > 0xDFFF) {
      *out++ = static_cast<unsigned char>(0xE0 | (unit >> 12));
      *out++ = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
      i += 1;
    } else {
      if (unit > 0xDBFF || i + 1 >= length) return nullptr;
      if (i + 1 >= to) break;  // the pair's second half is in the next piece
      const unsigned low = units[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return nullptr;
      const unsigned code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      *out++ = static_cast<unsigned char>(0xF0 | (code >> 18));
      *out++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
      i += 2;
    }
  }
  *taken = i - from;
  return out;
}

// Writes pieces into a file on a thread of its own, one piece at a time, while its caller makes
// the next: filling a memory file's new pages costs the kernel about as much as converting them.
class PieceWriter {
 public:
  explicit PieceWriter(int fd) : fd_(fd) {}
  ~PieceWriter() { finish(); }
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Hands over bytes, which must stay as they are until the next call or finish(); waits for
  // the piece before. False, errno set, when a write failed (nothing more is written then).
  bool write(std::string_view bytes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !pending_; });
    if (failed_) {
      errno = error_;
      return false;
    }
    if (alone_) return write_all(fd_, bytes);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        alone_ = true;  // no thread to be had: this one writes, as it converts
        return write_all(fd_, bytes);
      }
    }
    piece_ = bytes;
    pending_ = true;
    changed_.notify_all();
    return true;
  }

  // Waits for the last piece and ends the thread; false, errno set, when a write failed.
  bool finish() {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !pending_; });
      ending_ = true;
      changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    if (failed_) errno = error_;
    return !failed_;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return pending_ || ending_; });
      if (!pending_) return;
      lock.unlock();
      const bool written = write_all(fd_, piece_);
      const int error = errno;
      lock.lock();
      if (!written) {
        failed_ = true;
        error_ = error;
      }
      pending_ = false;
      changed_.notify_all();
    }
  }

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string_view piece_;
  bool pending_ = false;  // piece_ waits for the thread or is being written
  bool ending_ = false;
  bool failed_ = false;
  int error_ = 0;
  bool alone_ = false;
  std::thread thread_;
};

}  // namespace

int sealed_memfd(std::string_view bytes) {
  base::UniqueFd fd = base::new_memory_file();
  if (!fd) return -1;
  return sealed_or_closed(fd, write_all(fd.get(), bytes));
}

int sealed_utf8_memfd(const std::uint16_t* units, std::size_t length, std::size_t* size) {
  base::UniqueFd fd = base::new_memory_file();
  if (!fd) return -1;
  // Two buffers, one converted into while the other is written. A piece is big enough that
  // handing it to the writing thread costs little beside converting it, and the two stay small
  // enough for the processor's cache.
  constexpr std::size_t kPiece = kUtf8PieceUnits;
  std::vector<unsigned char> out[2];
  *size = 0;
  PieceWriter writer(fd.get());
  for (std::size_t at = 0, piece = 0; at < length; ++piece) {
    std::vector<unsigned char>& buffer = out[piece % 2];
    buffer.resize(3 * std::min(kPiece, length - at));
    std::size_t taken = 0;
    unsigned char* end =
        utf8_piece(units, at, std::min(length, at + kPiece), length, buffer.data(), &taken);
    if (!end) {
      writer.finish();
      errno = EILSEQ;
      return closed(fd);
    }
    const auto bytes = static_cast<std::size_t>(end - buffer.data());
    if (!writer.write(std::string_view(reinterpret_cast<const char*>(buffer.data()), bytes)))
      return closed(fd);
    *size += bytes;
    at += taken;
  }
  return sealed_or_closed(fd, writer.finish());
}

std::optional<std::size_t> sealed_size(int fd) {
  if (!base::is_sealed_memory_file(fd)) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::size_t>(info.st_size);
}

bool read_sealed(int fd, char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<base::SharedText> map_sealed(int fd) {
  const auto size = sealed_size(fd);
  if (!size) return std::nullopt;
  if (*size == 0) return base::SharedText(std::string());
  // Sealed, the file can no longer change under a shared read-only mapping.
  void* mapped = ::mmap(nullptr, *size, PROT_READ, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) return std::nullopt;
  std::shared_ptr<const void> owner(
      mapped, [size = *size](const void* at) { ::munmap(const_cast<void*>(at), size); });
  return base::SharedText(std::move(owner),
                          std::string_view(static_cast<const char*>(mapped), *size));
}

}  // namespace kelu::shell
