#include "base/utf8_validator.h"

#include "base/utf8.h"

namespace kelu::base {
namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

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
    Utf8Lead lead = utf8_lead(byte);
    if (lead.trail == 0) {
      broken_ = true;
      return;
    }
    pending_ = static_cast<int>(lead.trail);
    low_ = lead.low;
    high_ = lead.high;
  }
}

std::size_t Utf8Validator::boundary_prefix(std::string_view bytes) {
  std::size_t lead = bytes.size();
  // A character is at most four bytes: look back that far for the lead of the last one.
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    --lead;
    auto byte = static_cast<unsigned char>(bytes[lead]);
    if (!is_continuation(byte)) {
      return lead + utf8_lead_length(byte) <= bytes.size() ? bytes.size() : lead;
    }
  }
  return bytes.size();
}

}  // namespace kelu::base
