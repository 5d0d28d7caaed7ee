#pragma once

namespace kelu::base {

// Owns one file descriptor and closes it once; close() reports the close's own failure.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { close(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();
  // 0, or the errno of a failed close. The descriptor is gone either way.
  int close();

 private:
  int fd_ = -1;
};

}  // namespace kelu::base
