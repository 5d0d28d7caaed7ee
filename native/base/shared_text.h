#pragma once

// A text's bytes shared without a copy: a view of them and whatever keeps them alive (a string
// of its own, a mapped memory file). Copies share the same bytes.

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

  std::string_view view() const { return bytes_; }

 private:
  std::shared_ptr<const void> owner_;
  std::string_view bytes_;
};

}  // namespace kelu::base
