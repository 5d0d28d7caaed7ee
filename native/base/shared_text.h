#pragma once

// A text's bytes shared without a copy: a view of them and whatever keeps them alive (a string
// of its own, a mapped memory file). Copies share the same bytes.
// Bytes that are the whole content of a sealed memory file carry its descriptor, so that another
// process can be handed the file rather than a copy.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kelu::base {

class SharedText {
 public:
  SharedText() = default;
  // Takes the string: its bytes are moved, never copied.
  explicit SharedText(std::string text) {
    auto owned = std::make_shared<const std::string>(std::move(text));
    bytes_ = *owned;
    owner_ = std::move(owned);
  }
  // bytes, which stay valid for as long as owner lives.
  SharedText(std::shared_ptr<const void> owner, std::string_view bytes)
      : owner_(std::move(owner)), bytes_(bytes) {}
  // The same, the bytes being the whole of the sealed memory file memory_file, which owner keeps
  // open.
  SharedText(std::shared_ptr<const void> owner, std::string_view bytes, int memory_file)
      : owner_(std::move(owner)), bytes_(bytes), memory_file_(memory_file) {}

  // A text moved from is empty.
  SharedText(SharedText&& other) noexcept
      : owner_(std::move(other.owner_)),
        bytes_(std::exchange(other.bytes_, {})),
        memory_file_(std::exchange(other.memory_file_, -1)) {}
  SharedText& operator=(SharedText&& other) noexcept {
    owner_ = std::move(other.owner_);
    bytes_ = std::exchange(other.bytes_, {});
    memory_file_ = std::exchange(other.memory_file_, -1);
    return *this;
  }
  SharedText(const SharedText&) = default;
  SharedText& operator=(const SharedText&) = default;

  std::string_view view() const { return bytes_; }
  // The sealed memory file holding exactly these bytes, valid while this text lives; -1 when
  // they are not one.
  int memory_file() const { return memory_file_; }

 private:
  std::shared_ptr<const void> owner_;
  std::string_view bytes_;
  int memory_file_ = -1;
};

}  // namespace kelu::base
