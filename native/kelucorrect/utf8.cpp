#include "kelucorrect/utf8.h"

namespace kelu::kelucorrect {
namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence that a lead byte starts (1 for ASCII and for stray bytes).
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::size_t count_scalars(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += !is_continuation(static_cast<unsigned char>(c));
  return count;
}

std::string_view first_scalars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; at < text.size() && count > 0; --count)
    at += sequence_length(static_cast<unsigned char>(text[at]));
  return text.substr(0, at);
}

void Utf8Validator::feed(std::string_view bytes) {
  for (char c : bytes) {
    if (broken_) return;
    auto byte = static_cast<unsigned char>(c);
    if (pending_ > 0) {
      if (byte < low_ || byte > high_) {
        broken_ = true;
        return;
      }
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (byte < 0x80) continue;
    // The ranges of the second byte rule out overlong forms, surrogates and values past U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) {
      pending_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      pending_ = 2;
      if (byte == 0xE0) low_ = 0xA0;
      if (byte == 0xED) high_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      pending_ = 3;
      if (byte == 0xF0) low_ = 0x90;
      if (byte == 0xF4) high_ = 0x8F;
    } else {
      broken_ = true;
    }
  }
}

std::size_t Utf8Validator::boundary_prefix(std::string_view bytes) {
  std::size_t lead = bytes.size();
  // A character is at most four bytes: look back that far for the lead of the last one.
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    --lead;
    auto byte = static_cast<unsigned char>(bytes[lead]);
    if (!is_continuation(byte)) {
      return lead + sequence_length(byte) <= bytes.size() ? bytes.size() : lead;
    }
  }
  return bytes.size();
}

}  // namespace kelu::kelucorrect
