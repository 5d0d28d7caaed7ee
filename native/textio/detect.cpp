#include "textio/detect.h"

#include <algorithm>
#include <cstddef>

namespace kelu::textio {

namespace {

constexpr std::size_t utf16_sample = 4096;
constexpr std::size_t binary_sample = 8192;

bool suspicious_control(unsigned char byte) {
  return (byte >= 0x01 && byte <= 0x07) || (byte >= 0x0E && byte <= 0x1A) ||
         (byte >= 0x1C && byte <= 0x1F);
}

}  // namespace

std::optional<EncodingKind> sniff_utf16(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), utf16_sample);
  const std::size_t m = n & ~std::size_t{1};
  const std::size_t units = n / 2;
  std::size_t even = 0;
  std::size_t odd = 0;
  for (std::size_t i = 0; i < m; i += 2) {
    even += bytes[i] == '\0';
    odd += bytes[i + 1] == '\0';
  }
  if (20 * even <= units && 10 * odd >= 7 * units) return EncodingKind{EncodingKind::Utf16Le};
  if (10 * even >= 7 * units && 20 * odd <= units) return EncodingKind{EncodingKind::Utf16Be};
  return std::nullopt;
}

bool looks_binary(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), binary_sample);
  std::size_t suspicious = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0) return true;
    suspicious += suspicious_control(byte);
  }
  return 10 * suspicious > n;
}

encoding::Encoding guess_legacy_encoding(std::string_view bytes) {
  return encoding::guess_legacy(bytes);
}

}  // namespace kelu::textio
