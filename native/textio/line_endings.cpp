#include "textio/line_endings.h"

#include <bit>
#include <cstring>

namespace kelu::textio {

namespace {

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;

// 0x80 in each byte of the word that equals `byte`, 0 elsewhere (exact: no false matches).
std::uint64_t bytes_equal(std::uint64_t word, unsigned char byte) {
  std::uint64_t x = word ^ (ones * byte);
  std::uint64_t t = (x & low7) + low7;
  return ~(t | x | low7);
}

unsigned byte_index(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>(std::countr_zero(mask)) / 8;
  } else {
    return static_cast<unsigned>(std::countl_zero(mask)) / 8;
  }
}

std::uint64_t clear_first(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return mask & (mask - 1);
  } else {
    return mask & ~(std::uint64_t{0x80} << (56 - 8 * byte_index(mask)));
  }
}

// Adds up per-byte counters (each at most 255) of a word: the number of matches they hold.
std::uint64_t sum_of_bytes(std::uint64_t counters) {
  constexpr std::uint64_t even = 0x00FF00FF00FF00FFULL;
  std::uint64_t pairs = (counters & even) + ((counters >> 8) & even);
  return (pairs * 0x0001000100010001ULL) >> 48;
}

}  // namespace

LineEndingCounts count_line_endings(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t all_lf = 0;
  LineEndingCounts counts;
  auto count_cr = [&](std::size_t at) {
    if (at + 1 < n && p[at + 1] == '\n') {
      ++counts.crlf;
    } else {
      ++counts.cr;
    }
  };
  // LFs are tallied in eight byte-wide counters, emptied before any can pass 255; CRs are
  // rare and looked at one by one.
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t counters = 0;
    for (int round = 0; round < 255 && i + 8 <= n; ++round, i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      counters += bytes_equal(word, '\n') >> 7;
      for (std::uint64_t cr = bytes_equal(word, '\r'); cr != 0; cr = clear_first(cr))
        count_cr(i + byte_index(cr));
    }
    all_lf += sum_of_bytes(counters);
  }
  for (; i < n; ++i) {
    if (p[i] == '\n') ++all_lf;
    if (p[i] == '\r') count_cr(i);
  }
  counts.lf = all_lf - counts.crlf;
  return counts;
}

Eol dominant_eol(const LineEndingCounts& c) {
  if (c.breaks() == 0) return Eol::crlf;
  if (c.lf >= c.crlf && c.lf >= c.cr) return Eol::lf;
  if (c.cr > c.crlf) return Eol::cr;
  return Eol::crlf;
}

bool mixed_eol(const LineEndingCounts& c) {
  return (c.lf > 0) + (c.crlf > 0) + (c.cr > 0) >= 2;
}

std::string normalize_to_lf(std::string text) {
  text.resize(normalize_to_lf(text.data(), text.size()));
  return text;
}

std::size_t normalize_to_lf(char* data, std::size_t n) {
  if (n == 0) return 0;
  auto* first = static_cast<char*>(std::memchr(data, '\r', n));
  if (first == nullptr) return n;
  std::size_t read = static_cast<std::size_t>(first - data);
  std::size_t write = read;
  while (read < n) {  // data[read] is a CR
    data[write++] = '\n';
    read += read + 1 < n && data[read + 1] == '\n' ? 2 : 1;
    auto* next = static_cast<char*>(std::memchr(data + read, '\r', n - read));
    std::size_t stop = next ? static_cast<std::size_t>(next - data) : n;
    std::memmove(data + write, data + read, stop - read);
    write += stop - read;
    read = stop;
  }
  return write;
}

std::size_t size_with_eol(std::string_view lf_text, Eol eol) {
  // In an LF-only text every break is an LF, so the count is the number of CR LF added.
  if (eol != Eol::crlf) return lf_text.size();
  return lf_text.size() + static_cast<std::size_t>(count_line_endings(lf_text).lf);
}

char* copy_with_eol(std::string_view lf_text, Eol eol, char* dest) {
  const char* p = lf_text.data();
  const std::size_t n = lf_text.size();
  auto copy_byte = [&](char c) {
    if (c != '\n' || eol == Eol::lf) {
      *dest++ = c;
    } else if (eol == Eol::cr) {
      *dest++ = '\r';
    } else {
      *dest++ = '\r';
      *dest++ = '\n';
    }
  };
  // Words without a line break go across whole; only those holding one go byte by byte.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (eol == Eol::lf || bytes_equal(word, '\n') == 0) {
      std::memcpy(dest, &word, 8);
      dest += 8;
    } else {
      for (std::size_t k = 0; k < 8; ++k) copy_byte(p[i + k]);
    }
  }
  for (; i < n; ++i) copy_byte(p[i]);
  return dest;
}

void append_with_eol(std::string_view lf_text, Eol eol, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + size_with_eol(lf_text, eol));
  copy_with_eol(lf_text, eol, out.data() + start);
}

}  // namespace kelu::textio
