/*
 * Validation starts with the vector check and goes on from the boundary it returns, by ASCII runs
 * and single sequences. Counting and cutting only classify bytes, so they need valid input.
 */
#include "base/utf8.h"

#include "base/ascii.h"
#include "base/utf8_simd.h"

namespace kelu::base {

std::size_t valid_utf8_prefix(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t pos = utf8_vector_prefix(p, n);
  while (pos < n) {
    pos += ascii_run(p + pos, n - pos);
    // The run may reach the end, and utf8_sequence_length needs at least one byte.
    if (pos >= n) break;
    std::size_t len = utf8_sequence_length(p + pos, n - pos);
    if (len == 0) return pos;
    pos += len;
  }
  return pos;
}

bool is_valid_utf8(std::string_view bytes) {
  return valid_utf8_prefix(bytes) == bytes.size();
}

std::size_t count_scalars(std::string_view text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped: C3 A9 counts as one.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string_view first_scalars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; at < text.size() && count > 0; --count)
    at += utf8_lead_length(static_cast<unsigned char>(text[at]));
  return text.substr(0, at);
}

}  // namespace kelu::base
